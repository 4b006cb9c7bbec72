/*
 * Ties the application's life cycle to the main scene. Launch prepares the director and its view
 * before the scene is created, and the later callbacks look the main layer up afresh through
 * FindMainLayer, so each copes with there being none. Going to the background saves the layer's
 * data and stops the animation; coming back reloads the data and starts it again.
 */
#include "Classes/app_delegate.h"

#include <memory>

#include "Classes/hello_world.h"
#include "Classes/vyr_view.h"
#include "platform/services/log.h"
#include "platform/ui/director.h"
#include "platform/ui/gl_view.h"
#include "vyr/util/log.h"

namespace {

constexpr platform::Size kDesignResolution{1024.0f, 768.0f};
constexpr double kFrameInterval = 1.0 / 60.0;

void UiLog(const char* text) {
    platform::Log(platform::LogPriority::Debug, "viewer", text);
}

}  // namespace

bool AppDelegate::applicationLaunched() {
    platform::Director* director = platform::Director::current();
    if (director == nullptr) return false;
    // A view that the director already has is kept, and only gets its design resolution set again.
    if (director->getGlView() == nullptr) {
        director->setGlView(std::make_unique<platform::GlView>("Orbelviewer", kDesignResolution));
    }
    // The no-border policy is the view's: the design covers the frame, the overflow cut off.
    director->getGlView()->setDesignResolution(kDesignResolution);
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    director->runWithScene(HelloWorld::createScene());
    return true;
}

void AppDelegate::applicationEnteredBackground() {
    UiLog("Enter Background");
    if (HelloWorld* layer = FindMainLayer()) {
        // The flag is set before SaveData, so whatever runs under that call already sees the
        // background state.
        layer->m_bInBackground = true;
        layer->SaveData();
    }
    if (platform::Director* director = platform::Director::current()) director->stopAnimation();
}

void AppDelegate::applicationEnteringForeground() {
    UiLog("Enter Foreground");
    if (HelloWorld* layer = FindMainLayer()) {
        layer->m_bInBackground = false;
        layer->ReloadData();
    }
    if (platform::Director* director = platform::Director::current()) director->startAnimation();
}

void AppDelegate::applicationNeedReloadData() {
    vyr::VYR_LOG("application need reload data");
    HelloWorld* layer = FindMainLayer();
    vyr::VYR_LOG("check 1");
    if (layer == nullptr) return;
    vyr::VYR_LOG("m_QRCodefn = %s", layer->QRHandOver().LastText().c_str());
    // The lost context took the scene's programs, buffers and textures with it.
    if (layer->GetView() != nullptr) layer->GetView()->ReloadData();
    // The layer reloads after its view, and also when it has no view.
    layer->ReloadData();
}
