// The help box of the main layer.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "Classes/hello_world.h"
#include "Classes/vyr_view.h"
#include "platform/services/language.h"
#include "platform/ui/director.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"

namespace {

// This is also the width at which the label wraps and the width of the scroll view, so lines end
// at the viewport's edge and only vertical scrolling is needed.
constexpr float kTextWidth = 500.0f;  // points; the text area of the box's picture
constexpr float kTextHeight = 320.0f;
constexpr float kTextFontSize = 24.0f;
// Taken off on both sides of each axis: a screen 400 points wide leaves 380 for the box.
constexpr float kFitMargin = 10.0f;  // points between a shrunk box and the screen's edge

// The README says how to add models (its "Add a model") and how the engine writes a scene file
// ("The engine as a library"); nothing converts other formats.
const char* HelpText(platform::Language language) {
    // Each branch returns a string literal, which lives as long as the program, so the caller
    // neither copies nor frees it. A language without a case of its own gets the English text.
    switch (language) {
        case platform::Language::ChineseTraditional:
            return "操作提示：\n\n"
                   "1.VEXM檔:單指按住物件並拖曳以旋轉物件。雙指縮放物件。\n\n"
                   "2.KWB檔:\n"
                   "按住左下角圓圈並拖曳以前進、後退、左轉、右轉。按住右下角圓圈並拖曳以上下俯仰、"
                   "左右移動。\n\n"
                   "3.單指快速輕點物件以觸發物件動作。（如果物件有設定動作）\n\n"
                   "4.按下『QR掃描』按鈕以從網頁或文件上掃描物件之QR二維碼來下載物件。"
                   "（如何加入自己的模型，請見本程式的README）\n\n"
                   "5.點擊左上方資料夾來載入已下載之物件。\n\n"
                   "**3D模型必須轉換成vexm的格式，Orbelviewer才能載入。本程式不附轉換工具；"
                   "如何以它的引擎寫出這種檔案，請見README。\n";
        case platform::Language::ChineseSimplified:
            return "操作提示：\n\n"
                   "1.VEXM档:单指按住物件并拖曳以旋转物件。双指缩放物件。\n\n"
                   "2.KWB档:\n"
                   "按住左下角圆圈并拖曳以前进、后退、左转、右转。按住右下角圆圈并拖曳以上下俯仰、"
                   "左右移动。\n\n"
                   "3.单指快速轻点物件以触发物件动作。（如果物件有设定动作）\n\n"
                   "4.按下『QR扫描』按钮以从网页或文件上扫描物件之QR二维码来下载物件。"
                   "（如何加入自己的模型，请见本程序的README）\n\n"
                   "5.点击左上方资料夹来载入已下载之物件。\n\n"
                   "**3D模型必须转换成vexm的格式，Orbelviewer才能载入。本程序不附转换工具；"
                   "如何用它的引擎写出这种文件，请见README。\n";
        default:
            return "Tips:\n\n"
                   "1.VEXM file: Touch and drag to rotate object. Two fingers to zoom in/out "
                   "object\n\n"
                   "2.KWB file: Touch the lower left circle and drag to move forward/backward and "
                   "turn left/right. Touch the lower right circle and drag to pitch up/down and "
                   "move "
                   "left/right.\n\n"
                   "3.Quick tap on object to trigger animation(if it exist).\n\n"
                   "4.Press 'QR Scan' button to scan QR code from web or article to load 3d model. "
                   "(The README tells how to add models of your own.)\n\n"
                   "5.Press file icon to load the models which have been downloaded.\n\n"
                   "**3d model have to be converted to vexm file format for Orbelviewer. No "
                   "converter comes with it; the README shows how to write such a file with its "
                   "engine.\n";
    }
}

}  // namespace

// Opens the box in the middle of the visible area and hides the main page until OnBtnMsgBoxDone
// shows it again. m_pMsgBox doubles as the "already open" flag, so a second press while the box is
// up does nothing.
void HelloWorld::OnBtnInfo(platform::Node* /*sender*/) {
    const platform::Director* director = platform::Director::current();
    if (director == nullptr || m_pMsgBox != nullptr) return;
    const platform::Size v = director->getVisibleSize();
    const platform::Vec2 o = director->getVisibleOrigin();
    std::unique_ptr<platform::Node> box = CreateMsgBox();
    box->setPosition({o.x + v.width / 2.0f, o.y + v.height / 2.0f});
    // The move leaves the local pointer empty, so what addChild returns is the one handle through
    // which the box can be removed later.
    m_pMsgBox = addChild(std::move(box), 0);
    ShowMainPage(false);
}

// Builds the box around its own origin: the picture sits at (0, 0) and everything else is placed
// by half sizes from there. That is why OnBtnInfo only has to move the origin to the centre of the
// screen. The caller owns the result until it adds it to a parent.
std::unique_ptr<platform::Node> HelloWorld::CreateMsgBox() {
    auto box = std::make_unique<platform::Node>();
    // Used for the layout when the picture cannot be created, so the text and the button still get
    // sensible places.
    platform::Size back{600.0f, 480.0f};
    if (auto background = platform::Sprite::create("MsgBox_BK.png")) {
        back = background->getContentSize();
        background->setPosition({0.0f, 0.0f});
        box->addChild(std::move(background), 0);
    }
    // The handler captures this, so the box must not outlive the object that built it.
    if (auto close = platform::ImageButton::create(
            "Btn_CloseMsg_U.png", "Btn_CloseMsg_D.png", "",
            [this](platform::Node* sender) { OnBtnMsgBoxDone(sender); })) {
        const platform::Size s = close->getContentSize();
        // With the 600 by 480 fallback and a button of 60 by 60, this gives (300 - 30 - 20, 240 -
        // 30 - 20) = (250, 190), near the upper right corner.
        close->setPosition({back.width / 2.0f - s.width / 2.0f - 20.0f,
                            back.height / 2.0f - s.height / 2.0f - 20.0f});
        close->setScale(1.2f);
        auto menu = platform::Menu::create();
        menu->addChild(std::move(close));
        box->addChild(std::move(menu), 1);
    }
    auto text = platform::Label::createWithSystemFont(
        HelpText(platform::CurrentLanguage()), "Arial", kTextFontSize, {kTextWidth, 0.0f},
        platform::TextAlign::Left, platform::TextVerticalAlign::Top);
    // Measured before the label is moved into the content node below, because the local pointer is
    // empty after that.
    const float textHeight = text->getContentSize().height;
    // A text shorter than the area starts at its top; a longer one scrolls from its first line.
    text->setPosition({0.0f, std::max(0.0f, kTextHeight - textHeight)});
    auto content = std::make_unique<platform::Node>();
    // The content is never lower than the viewport. A text 200 high gets content of 320 and sits
    // at y = 120; a text 900 high gets content of 900 and sits at y = 0.
    content->setContentSize({kTextWidth, std::max(textHeight, kTextHeight)});
    content->addChild(std::move(text));
    auto scroller = platform::ScrollView::create({kTextWidth, kTextHeight}, std::move(content));
    // Centres the area horizontally, with its lower edge 50 points above the picture's. For a
    // picture 480 high the area runs from y = -190 to y = 130.
    scroller->setPosition({-kTextWidth / 2.0f, -back.height / 2.0f + 50.0f});
    scroller->setDirection(platform::ScrollView::Direction::Vertical);
    scroller->setTouchEnabled(true);
    // The first line at the top of the area.
    scroller->setContentOffset(scroller->minContainerOffset(), false);
    box->addChild(std::move(scroller), 1);
    // A screen narrower or lower than the box (a phone held upright) would cut it off, close
    // button and all: the box shrinks to fit.
    if (const platform::Director* director = platform::Director::current()) {
        const platform::Size v = director->getVisibleSize();
        // The tighter axis decides, and the 1.0 keeps the box from growing on large screens. A box
        // of 600 by 480 on a screen of 400 by 800 gets min(1, 380 / 600, 780 / 480), about 0.63.
        const float fit = std::min({1.0f, (v.width - 2.0f * kFitMargin) / back.width,
                                    (v.height - 2.0f * kFitMargin) / back.height});
        // A screen no larger than the two margins would give zero or a negative scale; the box
        // then keeps its own scale.
        if (fit > 0.0f) box->setScale(fit);
    }
    return box;
}

void HelloWorld::OnBtnMsgBoxDone(platform::Node* /*sender*/) {
    if (m_pMsgBox != nullptr) {
        removeChild(m_pMsgBox);
        // Without this reset OnBtnInfo would take the box for open and never show it again.
        m_pMsgBox = nullptr;
    }
    ShowMainPage(true);
}
