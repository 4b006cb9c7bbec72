// The 3D view's creation, frame and life cycle.

#include "Classes/vyr_view.h"

#include <GLES2/gl2.h>

#include <optional>
#include <utility>

#include "Classes/hello_world.h"
#include "platform/services/activity.h"
#include "platform/services/assets.h"
#include "platform/ui/director.h"
#include "platform/ui/sprite.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/util/file_name.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace {

// The stick sprites lie over the scene and under nothing of the view.
constexpr int kStickZOrder = 100;

// One folder query of the host activity: its static rtnActivity, then the instance method.
std::string HostFolder(const char* method) {
    // The static rtnActivity supplies the object on which the named method is then called, so both
    // lookups must succeed. Each failure ends in an empty string without the slash, which callers
    // test with empty().
    platform::Activity& activity = platform::GetActivity();
    platform::HostObjectPtr self;
    if (const auto rtn = activity.FindMethod(platform::MethodKind::Static, "rtnActivity",
                                             "()Ljava/lang/Object;")) {
        vyr::VYR_LOG("jni: function rtnActivity() exist.");
        self = activity.CallObject(*rtn, nullptr);
    } else {
        vyr::VYR_LOG("jni: function rtnActivity() not found.");
    }
    const auto found =
        activity.FindMethod(platform::MethodKind::Instance, method, "()Ljava/lang/String;");
    if (!found || !self) {
        vyr::VYR_LOG("jni: %s() not found.", method);
        return {};
    }
    vyr::VYR_LOG("jni: %s() exist.", method);
    const std::optional<std::string> folder = activity.CallString(*found, self.get());
    if (!folder) return {};
    return *folder + "/";
}

}  // namespace

std::string GetExtStoragePath() {
    std::string path = HostFolder("getStoragePath");
    if (!path.empty()) vyr::VYR_LOG("ExtSD Path = %s", path.c_str());
    return path;
}

std::string GetTempPath() {
    std::string path = HostFolder("getTempPath");
    if (!path.empty()) vyr::VYR_LOG("Temp Path = %s", path.c_str());
    return path;
}

// Cleans up before it makes the new folder. The caller must keep `folder` alive as long as the
// returned path is in use, because the lock that tells later starts to leave the files alone
// belongs to it.
std::string MakeRunTempFolder(const std::string& tempPath, platform::RunFolder& folder) {
    if (tempPath.empty()) return tempPath;
    // Sound copies and the texture temporary file of a run that was killed stay in its folder
    // until a later start finds the folder unlocked.
    if (const size_t removed = platform::RemoveUnlockedFolders(tempPath, kRunTempFolderPrefix)) {
        vyr::VYR_LOG("Removed the temporary files of %zu ended runs", removed);
    }
    folder = platform::RunFolder(tempPath, kRunTempFolderPrefix);
    // An empty path means that the folder could not be made; the run then goes on with the shared
    // temporary folder instead of failing.
    if (folder.Path().empty()) {
        vyr::VYR_LOG("No folder of this run in %s; its temporary files go there", tempPath.c_str());
        return tempPath;
    }
    return folder.Path().string() + "/";
}

// The hook gets no view argument, hence the global. It runs inside RenderEx, after draw has set
// m_fFrameTime, which the camera walk multiplies by its speeds.
void PreRender() {
    if (gpView != nullptr) gpView->SetCameraStatus();
}

void PostRender() {}

std::unique_ptr<VyrView> VyrView::CreateWithSize(platform::Vec2 centre, platform::Size size) {
    auto view = std::make_unique<VyrView>();
    if (!view->Init(centre, size)) return nullptr;
    return view;
}

// The matrices must hold something valid before a model is loaded: draw passes m_ProjMat to the
// context on every frame, and the zoom multiplies by m_MatAtLoad.
VyrView::VyrView() {
    vyr::D3DXMatrixIdentity(&m_MatAtLoad);
    vyr::D3DXMatrixIdentity(&m_CameraMat);
    vyr::D3DXMatrixIdentity(&m_ProjMat);
    gpView = this;
}

VyrView::~VyrView() {
    vyr::VYR_LOG("~VyrView() called.");
    // The context goes first, while the run's temporary folder and gpView still exist.
    m_pVYR.reset();
    // A view made later may have taken over gpView; its pointer must survive the end of this one.
    if (gpView == this) gpView = nullptr;
}

bool VyrView::Init(platform::Vec2 centre, platform::Size size) {
    const platform::Director* director = platform::Director::current();
    const platform::Size visible =
        director != nullptr ? director->getVisibleSize() : platform::Size{size.width, size.height};
    const platform::Vec2 origin =
        director != nullptr ? director->getVisibleOrigin() : platform::Vec2{};
    if (visible.width > 0.0f && visible.height > 0.0f) {
        // Pixels per point: a view 1920 pixels wide over a visible width of 960 points gives 2.
        // Without a director the visible size equals the view's, and both scales come out as 1.
        m_fScaleX = size.width / visible.width;
        m_fScaleY = size.height / visible.height;
    }
    m_Centre = centre;
    // From the centre to the lower left corner that glViewport expects: centre (960, 540) and size
    // 1920 by 1080 give 0, 0, 1920, 1080.
    m_Viewport[0] = static_cast<int>(centre.x - size.width / 2.0f);
    m_Viewport[1] = static_cast<int>(centre.y - size.height / 2.0f);
    m_Viewport[2] = static_cast<int>(size.width);
    m_Viewport[3] = static_cast<int>(size.height);

    const std::string shaderPath =
        vyr::VYR_GetPath(platform::GetAssets().FullPath("Shaders/NormalVtx.vsh"));
    m_StoragePath = GetExtStoragePath();
    const std::string tempPath = MakeRunTempFolder(GetTempPath(), m_TempFolder);
    vyr::VYR_LOG("ShaderPath = %s", shaderPath.c_str());
    vyr::VYR_LOG("TempPath = %s", tempPath.c_str());

    m_pVYR = std::make_unique<vyr::CVYR>();
    m_pVYR->Init(shaderPath, tempPath);
    m_pVYR->SetPreRender(PreRender);
    m_pVYR->SetPostRender(PostRender);

    addTouchesListener({[this](const platform::Touches& t) { OnTouchesBegan(t); },
                        [this](const platform::Touches& t) { OnTouchesMoved(t); },
                        [this](const platform::Touches& t) { OnTouchesEnded(t); },
                        [this](const platform::Touches& t) { OnTouchesCancelled(t); }});
    addZoomListener({[this](float ratio) { OnZoomed(ratio); }});
    // Five pixels for each 1024 of width, truncated: 1920 gives 9. A finger that moved less than
    // this on both axes triggers the picked node; the count of quick taps allows twice as much.
    m_nTapThreshold = static_cast<int>(size.width / 1024.0f * 5.0f);
    VYR_CHECK_GL_ERROR();

    // The sticks sit in the bottom corners of the visible area.
    if (auto left = platform::Sprite::create("Navi_circle_left.png")) {
        const platform::Size s = left->getContentSize();
        left->setPosition({origin.x + s.width / 2.0f, origin.y + s.height / 2.0f});
        left->setVisible(false);
        // addChild takes ownership, and the member only observes the child. If the picture is
        // missing it stays null, which the touch code checks, and Init still succeeds.
        m_pLeftStick = addChild(std::move(left), kStickZOrder);
    }
    if (auto right = platform::Sprite::create("Navi_circle_right.png")) {
        const platform::Size s = right->getContentSize();
        right->setPosition({origin.x + visible.width - s.width / 2.0f, origin.y + s.height / 2.0f});
        right->setVisible(false);
        m_pRightStick = addChild(std::move(right), kStickZOrder);
    }
    return true;
}

void VyrView::Enable(bool enable) {
    m_bEnabled = enable;
    if (!enable) {
        // Direction flags left set would move the camera again on the first frame after the view
        // is enabled.
        ReleaseSticks();
        ClearPick();
    }
}

void VyrView::ReloadData() {
    if (m_pVYR) m_pVYR->ReloadGLResource();
    VYR_CHECK_GL_ERROR();
}

void VyrView::update(float dt) {
    // The only place where the clock advances; draw and the tap count read it. It does not depend
    // on m_bEnabled, so a disabled view that is still updated keeps counting.
    m_Clock += dt;
    stepActions(dt);
}

void VyrView::draw(platform::Renderer& /*renderer*/, const platform::Affine& /*toWorld*/) {
    const auto* layer = dynamic_cast<const HelloWorld*>(getParent());
    // A parent of another type makes the cast null and counts as being in the foreground.
    // m_LastFrame stands still on this early return, so the next drawn frame's m_fFrameTime spans
    // whatever the clock gained meanwhile.
    if ((layer != nullptr && layer->m_bInBackground) || !m_bEnabled || !m_pVYR) return;
    VYR_CHECK_GL_ERROR();

    // The frame clock, never the wall clock: setting the system's time back must not make the
    // scene's time negative.
    if (m_FirstFrame < 0.0) m_FirstFrame = m_LastFrame = m_Clock;
    // Subtracted as doubles and narrowed afterwards, which keeps short frame steps exact after a
    // long run. A first frame at clock 0.50 yields 0 for both times; one at 0.52 yields 0.02 for
    // both.
    m_fTotalTime = static_cast<float>(m_Clock - m_FirstFrame);
    m_fFrameTime = static_cast<float>(m_Clock - m_LastFrame);
    m_LastFrame = m_Clock;

    // Saved before the viewport and scissor change and restored after the scene, so that the 2D
    // nodes drawn next do not inherit them.
    m_pVYR->SaveGLStates();
    glViewport(m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3]);
    glScissor(m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3]);
    // glViewport does not limit glClear; the scissor box does.
    glEnable(GL_SCISSOR_TEST);
    m_pVYR->SetProjMat(m_ProjMat, false);
    m_pVYR->SetTimer(m_fTotalTime, m_fFrameTime);
    // Calls the pre-render hook, so the camera walks before the scene is drawn.
    m_pVYR->RenderEx();
    m_pVYR->RestoreGLStates();
    VYR_CHECK_GL_ERROR();
}
