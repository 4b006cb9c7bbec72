// The main layer: its creation, the main page, the frame's polling, the keys and closing.

#include "Classes/hello_world.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "Classes/camera_capture.h"
#include "Classes/model_download.h"
#include "Classes/my_scroll_view.h"
#include "Classes/sample_copy.h"
#include "Classes/vyr_view.h"
#include "platform/services/assets.h"
#include "platform/services/language.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"
#include "platform/ui/director.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"
#include "vyr/io/file.h"
#include "vyr/util/file_name.h"
#include "vyr/util/log.h"

namespace {

constexpr std::string_view kLogTag = "viewer";
// The init method copies these into the storage folder on the first run, and kFirstSample is one
// of them, so a fresh install has a model to open at start.
constexpr const char* kSamples[] = {"bottle_jade2.vexm", "Escalator_Up.vexm", "FerrisWheel.vexm",
                                    "MingChair.vexm"};
constexpr const char* kFirstSample = "bottle_jade2.vexm";
// The hidden URL button's sample model.
constexpr const char* kSampleAddress = "https://models.example.org/orbelviewer/bottle_jade2.vexm";
constexpr double kMessageSeconds = 5.0;
constexpr float kSplashSeconds = 1.0f;
// Above the main layer's other children here, which sit at 0, 1 and 10, so the title picture
// covers the page while it is built and laid out.
constexpr int kSplashZOrder = 100;
constexpr int kUrlMenuZOrder = 10;
constexpr float kLabelFontSize = 36.0f;
constexpr float kPageFontSize = 48.0f;
constexpr float kMessageScale = 2.0f;
constexpr float kEdgeGap = 10.0f;  // points between a button and the screen's edge or the next
constexpr float kFileButtonScale = 0.8f;
constexpr float kBackButtonScale = 0.75f;
constexpr float kMinRowScale = 0.1f;  // the top row shrinks no further on a narrow screen
// The tap threshold: 5 at the design's width, in proportion to the frame's.
constexpr float kDesignWidth = 1024.0f;
constexpr float kTapThresholdAtDesignWidth = 5.0f;

void UiLog(const std::string& text) {
    platform::Log(platform::LogPriority::Debug, kLogTag, text);
}

// The suffix is joined to a bare picture name, so "Btn_Load_U" becomes "Btn_Load_U_cht.png" in
// Traditional Chinese and "Btn_Load_U.png" in any language without pictures of its own. A
// localised button therefore needs all three files for each of its states.
std::string LanguageSuffix() {
    switch (platform::CurrentLanguage()) {
        case platform::Language::ChineseTraditional: return "_cht.png";
        case platform::Language::ChineseSimplified: return "_chs.png";
        default: return ".png";
    }
}

// Accepts null because a button or label that could not be made leaves its member null, and
// callers pass whole lists of members without checking each one.
void SetShown(platform::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

}  // namespace

// Each step may come up empty: no director, no running scene, or a child with the tag that is of
// another type, which the dynamic_cast turns into null. Callers must check the result.
HelloWorld* FindMainLayer() {
    const platform::Director* director = platform::Director::current();
    platform::Scene* scene = director != nullptr ? director->getRunningScene() : nullptr;
    return scene != nullptr ? dynamic_cast<HelloWorld*>(scene->getChildByTag(HelloWorld::kTag))
                            : nullptr;
}

std::unique_ptr<platform::Scene> HelloWorld::createScene() {
    auto scene = platform::Scene::create();
    // When the layer cannot be made, the scene is still returned, just without it, and a caller
    // sees the failure through FindMainLayer rather than through a null scene.
    if (auto layer = create()) scene->addChild(std::move(layer), 0, kTag);
    return scene;
}

// Creation has two steps because init can refuse. A layer that fails is destroyed here by its
// unique_ptr, so the destructor must cope with members init never reached, such as a null
// m_pDownload.
std::unique_ptr<HelloWorld> HelloWorld::create() {
    auto layer = std::make_unique<HelloWorld>();
    if (!layer->init()) return nullptr;
    return layer;
}

// Defined here and not in the header, which only forward-declares ModelDownload: the unique_ptr
// members need the complete type wherever they may be destroyed.
HelloWorld::HelloWorld() = default;

HelloWorld::~HelloWorld() {
    // The transfer ends, and its partial file goes, before the folder it writes to may.
    if (m_pDownload) m_pDownload->Cancel();
    m_pDownload.reset();
}

// The pointer returned does not own the button: the menu owns it, and the layer owns the menu. The
// callback keeps a plain this and relies on that chain of ownership.
platform::ImageButton* HelloWorld::AddButton(const std::string& normal, const std::string& pressed,
                                             const std::string& disabled,
                                             void (HelloWorld::*handler)(platform::Node*),
                                             int zOrder) {
    auto button = platform::ImageButton::create(
        normal, pressed, disabled,
        [this, handler](platform::Node* sender) { (this->*handler)(sender); });
    // No menu is added for a button that could not be made, and the caller's member stays null, so
    // every later use has to check it.
    if (!button) return nullptr;
    auto menu = platform::Menu::create();
    // A button's position is relative to its menu. With the menu at the origin, positions and
    // bounding boxes can be used directly as layer points, as LayOutTopRow and SetFileLabel do.
    menu->setPosition({0.0f, 0.0f});
    platform::ImageButton* added = menu->addChild(std::move(button));
    addChild(std::move(menu), zOrder);
    return added;
}

// The order of the steps matters. The samples are copied before the first is looked for, the view
// loads its model before CreateLabels reads the name from it, and the buttons are placed before
// the file label, which is laid out around their boxes.
bool HelloWorld::init() {
    platform::Director* director = platform::Director::current();
    // The creation helpers below use the director without a check of their own and depend on this
    // test.
    if (director == nullptr || director->getGlView() == nullptr) return false;

    m_StoragePath = GetExtStoragePath();
    // A run killed during a download left its partial file behind.
    ModelDownload::RemoveDeadPartials(m_StoragePath);
    platform::Settings& settings = platform::GetSettings();
    // The flag is stored and flushed before the copying, so the copy belongs to the first run
    // alone and a sample removed later does not come back at the next start.
    if (!settings.GetBool("AppInstalled")) {
        settings.SetBool("AppInstalled", true);
        settings.Flush();
        for (const char* sample : kSamples) CopyDataFromAppToFolder(sample);
    }
    m_pDownload = std::make_unique<ModelDownload>(m_StoragePath);
    // The receiver is built on m_QRHandOver, which is declared before it in the class. Members are
    // destroyed in reverse order, so the hand-over outlives the receiver; keep that order.
    m_pQRReceiver = std::make_unique<ScopedQRReceiver>(m_QRHandOver);

    const platform::Size frame = director->getGlView()->getFrameSize();
    if (auto view = VyrView::CreateWithSize({frame.width / 2.0f, frame.height / 2.0f}, frame)) {
        // The layer takes ownership and hands back a plain pointer. Z order 0 puts the view
        // beneath the buttons and labels, which are added at 1 or higher.
        m_pVYRView = addChild(std::move(view), 0);
    }
    // The open merely tests that the sample can be read; its result is gone by the time LoadVYR
    // opens the path for itself.
    if (m_pVYRView != nullptr && vyr::io::OpenForReading(m_StoragePath + kFirstSample)) {
        m_pVYRView->LoadVYR(m_StoragePath + kFirstSample);
    }

    const std::string lang = LanguageSuffix();
    vyr::VYR_LOG("langExt = %s\n", lang.c_str());
    CreateMainButtons(lang);
    CreateLabels();
    LayOutListBar();  // Load, Delete and the page label, with Back
    CreatePageButtons();
    CreateMessageLine();

    addTouchesListener({[this](const platform::Touches& t) { OnTouchesBegan(t); },
                        {},
                        [this](const platform::Touches& t) { OnTouchesEnded(t); },
                        {}});
    // The cast drops the fraction: a frame 1920 wide gives 1920 / 1024 * 5 = 9.375, stored as 9. A
    // frame narrower than about 205 gives 0.
    m_nTapThreshold = static_cast<int>(frame.width / kDesignWidth * kTapThresholdAtDesignWidth);
    addKeyListener({[this](platform::KeyCode key) { OnKeyPressed(key); },
                    [this](platform::KeyCode key) { OnKeyReleased(key); }});

    // All of this stays hidden behind the title picture. ShowMainPage later brings back the view,
    // the file label and the main buttons, while the message line waits for ShowMsg.
    for (platform::Node* hidden : std::initializer_list<platform::Node*>{
             m_pMsgLabel, m_pLoadItem, m_pDeleteItem, m_pCloseItem, m_pFileLabel, m_pVYRView,
             m_pInfoItem, m_pQRScanItem, m_pFileItem}) {
        SetShown(hidden, false);
    }
    ShowSplash();
    return true;
}

// Close, Info, QR scan, URL, Load, Delete, File and Back, each in a menu of its own.
void HelloWorld::CreateMainButtons(const std::string& lang) {
    const platform::Director* director = platform::Director::current();
    const platform::Size v = director->getVisibleSize();
    const platform::Vec2 o = director->getVisibleOrigin();
    const float top = o.y + v.height;
    // Scales the button and gives its unscaled size; nothing without a button.
    const auto scaled = [](platform::ImageButton* button, float scale) {
        if (button != nullptr) button->setScale(scale);
        return button != nullptr ? button->getContentSize() : platform::Size{};
    };

    m_pCloseItem =
        AddButton("Btn_Close_U.png", "Btn_Close_D.png", "", &HelloWorld::menuCloseCallback);
    m_pInfoItem = AddButton("Btn_Info_U.png", "Btn_Info_D.png", "", &HelloWorld::OnBtnInfo);
    m_pQRScanItem =
        AddButton("Btn_QRScan_U" + lang, "Btn_QRScan_D" + lang, "", &HelloWorld::OnBtnQRScan);
    m_pUrlItem =
        AddButton("Btn_Url_U.png", "Btn_Url_D.png", "", &HelloWorld::OnBtnURL, kUrlMenuZOrder);
    // Hidden, yet still given a place by LayOutTopRow, so making it visible needs no new layout.
    SetShown(m_pUrlItem, false);

    m_pLoadItem = AddButton("Btn_Load_U" + lang, "Btn_Load_D" + lang, "Btn_Load_D" + lang,
                            &HelloWorld::OnBtnLoad);
    // Starts disabled because no file is selected yet: m_nSelectedFile begins at -1. Delete below
    // follows the same rule.
    if (m_pLoadItem != nullptr) m_pLoadItem->setEnabled(false);
    m_pDeleteItem = AddButton("Btn_Delete_U" + lang, "Btn_Delete_D" + lang, "Btn_Delete_D" + lang,
                              &HelloWorld::OnBtnDelete);
    if (m_pDeleteItem != nullptr) m_pDeleteItem->setEnabled(false);
    m_pFileItem = AddButton("Btn_File_U.png", "Btn_File_D.png", "", &HelloWorld::OnBtnFile);
    if (m_pFileItem != nullptr) {
        // The content size is unscaled and the position is the button's centre, so half the scaled
        // size plus the gap is needed. A picture 100 points wide gives 0.8 * 100 / 2 + 10 = 50
        // points from the left edge.
        const platform::Size s = scaled(m_pFileItem, kFileButtonScale);
        m_pFileItem->setPosition({o.x + kFileButtonScale * s.width / 2.0f + kEdgeGap,
                                  top - (kFileButtonScale * s.height / 2.0f + kEdgeGap)});
    }
    // The row is first laid out at full size so that its real extent can be measured below.
    LayOutTopRow(1.0f);
    // A narrow screen: the row shrinks until it clears the File button.
    if (m_pQRScanItem != nullptr && m_pFileItem != nullptr) {
        const float fileRight = m_pFileItem->getBoundingBox().maxX() + kEdgeGap;
        const float rowLeft = m_pQRScanItem->getBoundingBox().minX();
        if (rowLeft < fileRight) {
            const float gaps = 3.0f * kEdgeGap;  // between the row's four places
            // The gaps keep their size when the buttons shrink, so they are taken off both widths
            // before dividing. With a visible width of 800, three buttons of 200 and fileRight at
            // 300, rowLeft is 170 and rowWidth 600; the scale is (800 - 300 - 30) / 600, about
            // 0.78, and the row then starts exactly at 300.
            const float rowWidth = o.x + v.width - rowLeft - gaps;
            // The lower bound also catches a File button so wide that the room left is zero or
            // negative, which would otherwise give a useless or mirrored scale.
            LayOutTopRow(std::max(kMinRowScale, (o.x + v.width - fileRight - gaps) / rowWidth));
        }
    }
    // Back takes the same top left corner as File, so it starts hidden and the two are meant to be
    // shown in turn.
    m_pBackItem = AddButton("Btn_Back.png", "Btn_Back.png", "", &HelloWorld::OnBtnFileBack);
    if (m_pBackItem != nullptr) {
        const platform::Size s = scaled(m_pBackItem, kBackButtonScale);
        m_pBackItem->setPosition(
            {o.x + s.width / 2.0f + kEdgeGap, top - (s.height / 2.0f + kEdgeGap)});
        m_pBackItem->setVisible(false);
    }
}

// The file label under the top row and the page label of the file list (placed with its bar).
void HelloWorld::CreateLabels() {
    // The text is whatever the view reports as loaded, so the view must have had its chance to
    // load the first sample by now.
    auto fileLabel = platform::Label::createWithSystemFont(
        m_pVYRView != nullptr ? m_pVYRView->GetLoadFileName() : "", "Arial", kLabelFontSize, {},
        platform::TextAlign::Center, platform::TextVerticalAlign::Top);
    fileLabel->setAnchorPoint({0.5f, 0.5f});
    m_pFileLabel = addChild(std::move(fileLabel), 1);
    // Setting the same text again is what places the label: SetFileLabel works through
    // m_pFileLabel, which exists only after the addChild above.
    SetFileLabel(m_pFileLabel->getString());
    auto pageLabel = platform::Label::createWithSystemFont("1/1", "Arial", kPageFontSize, {},
                                                           platform::TextAlign::Center,
                                                           platform::TextVerticalAlign::Top);
    pageLabel->setVisible(false);
    m_pPageLabel = addChild(std::move(pageLabel), 1);
}

// Forward and Backward at the middle of the right and left edges, hidden and disabled.
void HelloWorld::CreatePageButtons() {
    const platform::Director* director = platform::Director::current();
    const platform::Size v = director->getVisibleSize();
    const platform::Vec2 o = director->getVisibleOrigin();
    m_pForwardItem = AddButton("Btn_Forward_U.png", "Btn_Forward_D.png", "Btn_Forward_D.png",
                               &HelloWorld::OnBtnForward);
    if (m_pForwardItem != nullptr) {
        const platform::Size s = m_pForwardItem->getContentSize();
        // The centre lies half a button below mid-height, so the button's upper edge meets the
        // middle. At a visible height of 768, a button 100 points tall has its centre at 384 - 50
        // = 334 above the origin.
        m_pForwardItem->setPosition(
            {o.x + v.width - s.width / 2.0f - kEdgeGap, o.y + v.height / 2.0f - s.height / 2.0f});
    }
    m_pBackwardItem = AddButton("Btn_Backward_U.png", "Btn_Backward_D.png", "Btn_Backward_D.png",
                                &HelloWorld::OnBtnBackward);
    if (m_pBackwardItem != nullptr) {
        const platform::Size s = m_pBackwardItem->getContentSize();
        m_pBackwardItem->setPosition(
            {o.x + s.width / 2.0f + kEdgeGap, o.y + v.height / 2.0f - s.height / 2.0f});
    }
    for (platform::ImageButton* pager : {m_pForwardItem, m_pBackwardItem}) {
        if (pager == nullptr) continue;
        pager->setEnabled(false);
        pager->setVisible(false);
    }
}

// The message line at the visible centre.
void HelloWorld::CreateMessageLine() {
    const platform::Director* director = platform::Director::current();
    const platform::Size v = director->getVisibleSize();
    const platform::Vec2 o = director->getVisibleOrigin();
    // If the font cannot be loaded, m_pMsgLabel stays null and ShowMsg quietly does nothing. The
    // text given here is a placeholder that init hides before the first frame.
    if (auto message = platform::Label::createWithBitmapFont("fonts/arial16.fnt", "Message",
                                                             platform::TextAlign::Center)) {
        message->setAnchorPoint({0.5f, 0.5f});
        message->setScale(kMessageScale);
        message->setPosition({o.x + v.width / 2.0f, o.y + v.height / 2.0f});
        m_pMsgLabel = addChild(std::move(message), 1);
    }
}

// The title picture over everything, filling the visible area, until StopSplashImg.
void HelloWorld::ShowSplash() {
    const platform::Director* director = platform::Director::current();
    const platform::Size v = director->getVisibleSize();
    const platform::Vec2 o = director->getVisibleOrigin();
    if (auto splash = platform::Sprite::create("OV_title.png")) {
        const platform::Size s = splash->getContentSize();
        splash->setPosition({o.x + v.width / 2.0f, o.y + v.height / 2.0f});
        // Guards the divisions against an empty picture. The smaller ratio keeps the proportions
        // and shows the whole picture: 1024 x 768 on an area of 2048 x 1152 gives min(2, 1.5) =
        // 1.5.
        if (s.width > 0.0f && s.height > 0.0f) {
            splash->setScale(std::min(v.width / s.width, v.height / s.height));
        }
        m_pSplashImg = addChild(std::move(splash), kSplashZOrder);
    }
    // The timer runs even when the picture could not be loaded, since StopSplashImg is also what
    // shows the main page.
    runAction(platform::makeSequence(platform::makeDelay(kSplashSeconds),
                                     platform::makeCall([this] { StopSplashImg(this); })));
}

// Close, Info, QR scan and the hidden URL button from the right edge, 10 points apart.
void HelloWorld::LayOutTopRow(float scale) {
    const platform::Director* director = platform::Director::current();
    const platform::Size v = director->getVisibleSize();
    const platform::Vec2 o = director->getVisibleOrigin();
    const float top = o.y + v.height;
    float x = o.x + v.width;
    float y = top;
    bool first = true;
    for (platform::ImageButton* button : {m_pCloseItem, m_pInfoItem, m_pQRScanItem, m_pUrlItem}) {
        // A missing button takes up no room; the next one moves into its place.
        if (button == nullptr) continue;
        button->setScale(scale);
        const platform::Size s = button->getContentSize();
        const float w = s.width * scale;
        // The first button present sets the height of the row's centre line, and the others line
        // up on it even if their pictures differ in height.
        if (first) y = top - (s.height * scale / 2.0f + kEdgeGap);
        first = false;
        // x moves to the button's centre here and to its left edge after it is placed. From a
        // right edge of 1024, a button 80 wide is centred at 974 and ends at 934, so the next one
        // of that width is centred at 884.
        x -= w / 2.0f + kEdgeGap;
        button->setPosition({x, y});
        x -= w / 2.0f;
    }
}

// The file label keeps to the top centre, under the top row wherever the two would meet.
void HelloWorld::SetFileLabel(const std::string& text) {
    if (m_pFileLabel == nullptr) return;
    // The text goes in before the size is read: the label's width decides which buttons it would
    // meet, so its place is worked out again for each new text.
    m_pFileLabel->setString(text);
    const platform::Director* director = platform::Director::current();
    if (director == nullptr) return;
    const platform::Size v = director->getVisibleSize();
    const platform::Vec2 o = director->getVisibleOrigin();
    const float top = o.y + v.height;
    const platform::Size s = m_pFileLabel->getContentSize();
    // The anchor is the label's centre, so this leaves half a text height free above it when no
    // button is in the way.
    float y = top - s.height;
    const float left = o.x + v.width / 2.0f - s.width / 2.0f;
    const float right = o.x + v.width / 2.0f + s.width / 2.0f;
    // Hidden buttons count too, so the label keeps its place whichever of them are showing. The
    // URL button is left out and does not push the label down.
    for (const platform::ImageButton* button :
         {m_pCloseItem, m_pInfoItem, m_pQRScanItem, m_pFileItem}) {
        if (button == nullptr) continue;
        const platform::Rect box = button->getBoundingBox();
        // Only the horizontal overlap is tested, and the lowest place wins. For a box whose lower
        // edge is at 700 and a label 40 tall, the centre goes to 700 - 20 - 4 = 676.
        if (box.maxX() > left && box.minX() < right) {
            y = std::min(y, box.minY() - s.height / 2.0f - 4.0f);
        }
    }
    m_pFileLabel->setPosition({o.x + v.width / 2.0f, y});
}

// Load, Delete, Back and the page buttons are not touched here; whoever switches pages has to
// handle those separately.
void HelloWorld::ShowMainPage(bool show) {
    for (platform::Node* node : std::initializer_list<platform::Node*>{
             m_pInfoItem, m_pFileItem, m_pCloseItem, m_pFileLabel, m_pQRScanItem}) {
        SetShown(node, show);
    }
    if (m_pVYRView != nullptr) {
        m_pVYRView->setVisible(show);
        m_pVYRView->Enable(show);
    }
}

// The title picture is shown once: it goes, and its texture at once, before the 3D view first
// draws in this frame (a removed node itself goes only after the frame).
void HelloWorld::StopSplashImg(platform::Node* /*sender*/) {
    // A second call finds the pointer cleared and simply shows the main page again.
    if (m_pSplashImg != nullptr) {
        SetShown(m_pSplashImg, false);
        m_pSplashImg->setTexture(nullptr);
        removeChild(m_pSplashImg);
        m_pSplashImg = nullptr;
    }
    ShowMainPage(true);
}

void HelloWorld::ReloadData() {
    vyr::VYR_LOG("HelloWorld ReloadData()");
    if (m_QRHandOver.IsPending()) ProcessQRResult();
}

void HelloWorld::SaveData() {
    if (m_pVYRView != nullptr) m_pVYRView->SaveData();
}

void HelloWorld::ProcessQRResult() {
    // Taking the text out, rather than just reading it, empties the hand-over, so the same scan is
    // not started again by the next ReloadData.
    const std::optional<std::string> text = m_QRHandOver.Take();
    if (!text || !m_pDownload) return;
    // The label changes only if the transfer really began; with any other result it goes on naming
    // the model shown.
    if (m_pDownload->Start(*text) == ModelDownload::StartResult::Started) {
        SetFileLabel("Loading..." + vyr::VYR_GetFileName(*text));
    }
}

void HelloWorld::OnBtnURL(platform::Node* /*sender*/) {
    if (!m_pDownload || m_pDownload->IsLoading()) return;
    if (m_pDownload->Start(kSampleAddress) == ModelDownload::StartResult::Started) {
        SetFileLabel("Loading...");
    }
}

void HelloWorld::OnBtnQRScan(platform::Node* /*sender*/) {
    // No scan is started while a transfer is running. The scanned text does not come back through
    // this call but by way of m_QRHandOver, which ReloadData looks at.
    if (m_pDownload && m_pDownload->IsLoading()) return;
    CameraCapture::shared()->StartCapture();
}

void HelloWorld::ShowMsg(const std::string& text) {
    if (m_pMsgLabel == nullptr) return;
    m_pMsgLabel->setString(text);
    m_pMsgLabel->setVisible(true);
    // A new message replaces the old one and starts its full display time again.
    m_MsgBeginTime = m_Clock;
}

void HelloWorld::update(float dt) {
    // Time here is the sum of the frame steps, not the wall clock, so a message does not age while
    // no frames are being updated.
    m_Clock += dt;
    // The delay that ends the title picture advances here; without this call the main page would
    // never appear.
    stepActions(dt);
}

// Polling from the frame keeps all changes to labels and view on the GL thread. The steps run in a
// fixed order and several may set the file label, so the last to do so, the progress text, wins.
void HelloWorld::draw(platform::Renderer& /*renderer*/, const platform::Affine& /*toWorld*/) {
    if (!m_pDownload) return;
    if (std::optional<std::string> error = m_pDownload->TakeError()) {
        ShowMsg(*error);
        // The label named the transfer: it names the model shown again.
        SetFileLabel(m_pVYRView != nullptr ? m_pVYRView->GetLoadFileName() : "");
    }
    // The comparison is strict and the start time comes from the same clock, so a message set a
    // few lines above has an age of 0 and is not hidden in the same frame.
    if (m_pMsgLabel != nullptr && m_pMsgLabel->isVisible() &&
        m_Clock - m_MsgBeginTime > kMessageSeconds) {
        m_pMsgLabel->setVisible(false);
    }
    if (std::optional<std::string> file = m_pDownload->TakeCompletedFile()) {
        // Loading comes before the label is set, because the name is read back from the view and
        // not taken from the downloaded path.
        if (m_pVYRView != nullptr) m_pVYRView->LoadVYR(*file);
        SetFileLabel(m_pVYRView != nullptr ? m_pVYRView->GetLoadFileName() : "");
    }
    if (std::optional<std::string> progress = m_pDownload->ProgressLabel()) {
        SetFileLabel(*progress);
    }
}

// Ends the transfer first, then takes the layer's contents apart, and asks the director to end
// last. The layer itself still exists afterwards, so everything left must work with null members.
void HelloWorld::menuCloseCallback(platform::Node* /*sender*/) {
    vyr::VYR_LOG("closing....");
    if (m_pDownload) {
        m_pDownload->Cancel();
        // Cancel asks for the end and Wait holds until it has come, so the transfer is over before
        // the view and labels are removed.
        m_pDownload->Wait();
    }
    if (m_pVYRView != nullptr) {
        removeChild(m_pVYRView);
        m_pVYRView = nullptr;
    }
    // These plain pointers refer to nodes that removeAllChildren is about to drop. Clearing them
    // lets a later draw pass through ShowMsg and SetFileLabel, which return on null. A new pointer
    // to a child has to be added here as well.
    m_pFileListView = nullptr;
    m_IconSprites.clear();
    m_NameLabels.clear();
    m_pIconFrame = nullptr;
    m_pMsgBox = nullptr;
    m_pFileLabel = m_pPageLabel = m_pMsgLabel = nullptr;
    m_pSplashImg = nullptr;
    m_pUrlItem = m_pQRScanItem = m_pFileItem = m_pBackItem = m_pInfoItem = m_pCloseItem = nullptr;
    m_pLoadItem = m_pDeleteItem = m_pForwardItem = m_pBackwardItem = nullptr;
    // Closing during the title picture would otherwise leave the delayed StopSplashImg call
    // waiting to run on an emptied layer.
    stopAllActions();
    removeAllChildren();
    if (platform::Director* director = platform::Director::current()) director->end();
}

void HelloWorld::OnKeyPressed(platform::KeyCode key) {
    UiLog("Key with keycode " + std::to_string(static_cast<int>(key)) + " pressed");
}

void HelloWorld::OnKeyReleased(platform::KeyCode key) {
    UiLog("Key with keycode " + std::to_string(static_cast<int>(key)) + " released");
    // Reacts on release and only while the file list is open; elsewhere the key is just logged.
    if (key == platform::KeyCode::Backspace && m_bFileListShown) OnBtnFileBack(this);
}

// A grey QR picture the camera side may leave behind; nothing in the program asks for it.
bool HelloWorld::ShowQRCodeImg() {
    constexpr int kSide = 480;
    const std::optional<std::vector<unsigned char>> bytes =
        platform::GetAssets().Read(platform::GetAssets().WritableFolder() + "temp.dat");
    // A file that cannot be read counts as empty and so fails the size test below.
    const size_t size = bytes ? bytes->size() : 0;
    vyr::VYR_LOG("Found file (size = %zu)", size);
    // The picture is read from the file's bytes alone: one that holds fewer shows nothing.
    constexpr auto kPixels = static_cast<size_t>(kSide) * kSide;
    // One byte per pixel makes 480 * 480 = 230400 bytes. A longer file is accepted and the bytes
    // past that count are ignored.
    if (size < kPixels) return false;
    std::optional<platform::Picture> picture =
        platform::pictureFromPixels({bytes->data(), kPixels}, kSide, kSide, 1);
    std::shared_ptr<platform::Texture> texture =
        picture ? platform::Texture::fromPicture(std::move(*picture)) : nullptr;
    vyr::VYR_LOG("rtn = %d texture size w = %d, h=%d", texture ? 1 : 0,
                 texture ? texture->pixelWidth() : 0, texture ? texture->pixelHeight() : 0);
    // A failure at any stage passes on as null, from picture to texture to sprite, so the single
    // check below covers them all. The texture is moved from here, which is why its size is logged
    // beforehand.
    auto sprite = texture ? platform::Sprite::createWithTexture(std::move(texture)) : nullptr;
    if (!sprite) return false;
    vyr::VYR_LOG("sprite size w = %.0f, h=%.0f",
                 static_cast<double>(sprite->getContentSize().width),
                 static_cast<double>(sprite->getContentSize().height));
    const platform::Size v = platform::Director::current()->getVisibleSize();
    sprite->setPosition({v.width / 2.0f, v.height / 2.0f});
    addChild(std::move(sprite));
    return true;
}

// The target folder is m_StoragePath, so this is of use only after init has set it.
void HelloWorld::CopyDataFromAppToFolder(const std::string& name) {
    CopyPackagedFile(name, m_StoragePath);
}
