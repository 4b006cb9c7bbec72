// The file-list page of the main layer: a paged grid of the storage folder's model files.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "Classes/hello_world.h"
#include "Classes/model_download.h"
#include "Classes/model_folder.h"
#include "Classes/my_scroll_view.h"
#include "Classes/vyr_view.h"
#include "platform/ui/director.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "platform/ui/sprite.h"
#include "vyr/util/file_name.h"
#include "vyr/util/log.h"

namespace {

constexpr float kNameFontSize = 24.0f;
constexpr float kLongNameFontSize = 18.0f;
constexpr size_t kLongName = 15;          // characters
constexpr float kBarGap = 10.0f;          // points between the items of the top bar and the edges
constexpr float kListButtonScale = 0.7f;  // Load and Delete, where the bar has room
constexpr float kPageLabelX = 0.85f;      // the page label's centre, of the visible width

// Keeps both states together, so that a page button is either shown and enabled or hidden and
// disabled. A null button is skipped.
void SetButton(platform::ImageButton* button, bool on) {
    if (button == nullptr) return;
    button->setEnabled(on);
    button->setVisible(on);
}

}  // namespace

platform::Vec2 HelloWorld::FileListOrigin() const {
    const platform::Director* director = platform::Director::current();
    return director != nullptr ? director->getVisibleOrigin() : platform::Vec2{};
}

// Does nothing while the list is already shown. The flag and the list pointer are set only once
// CreateFileList has succeeded, so a folder that cannot be read leaves the main page showing.
void HelloWorld::OnBtnFile(platform::Node* /*sender*/) {
    if (m_pVYRView == nullptr || m_bFileListShown) return;
    std::unique_ptr<MyScrollView> list = CreateFileList();
    if (!list) return;
    m_bFileListShown = true;
    m_pFileListView = addChild(std::move(list), 0);
    // An index from an earlier list means nothing in this one; -1 makes GetSelectFileName refuse
    // until an icon is tapped.
    m_nSelectedFile = -1;
    if (m_pBackItem != nullptr) m_pBackItem->setVisible(true);
    for (platform::ImageButton* button : {m_pLoadItem, m_pDeleteItem}) {
        if (button == nullptr) continue;
        button->setVisible(true);
        // Load and Delete are shown at once but stay disabled until OnTouchesEnded selects an
        // icon.
        button->setEnabled(false);
    }
    if (m_pPageLabel != nullptr) m_pPageLabel->setVisible(true);
    // Needs m_pFileListView to be set already, as it returns at once without a list.
    UpdatePageButtons();
    ShowMainPage(false);
}

// Back, Load, Delete and the page label along the top, where the design puts them. Where those
// places meet or leave the screen (a screen held upright), Back stays at the left and the page
// label goes to the right, keeping its right edge as its text changes; Load and Delete stand
// side by side between them, or, where they do not fit there, in a row of their own below,
// shrunk only if they do not fit even so.
float HelloWorld::LayOutListBar() {
    const platform::Director* director = platform::Director::current();
    if (director == nullptr) return 0.0f;
    const platform::Size v = director->getVisibleSize();
    const platform::Vec2 o = director->getVisibleOrigin();
    const float top = o.y + v.height;
    if (m_pBackItem == nullptr || m_pLoadItem == nullptr || m_pDeleteItem == nullptr ||
        m_pPageLabel == nullptr) {
        // With an item missing nothing is moved, and the caller gives the grid the full visible
        // height.
        return top;
    }
    const platform::Size load = m_pLoadItem->getContentSize();
    const platform::Size del = m_pDeleteItem->getContentSize();
    m_pLoadItem->setScale(kListButtonScale);
    m_pLoadItem->setPosition({o.x + v.width / 2.0f - load.width / 3.0f, top - load.height / 2.0f});
    m_pDeleteItem->setScale(kListButtonScale);
    m_pDeleteItem->setPosition(
        {o.x + v.width / 2.0f + del.width / 2.0f - kBarGap, top - del.height / 2.0f});
    m_pPageLabel->setAnchorPoint({0.5f, 0.5f});
    m_pPageLabel->setPosition(
        {o.x + kPageLabelX * v.width, top - m_pPageLabel->getContentSize().height});

    const std::array<const platform::Node*, 4> bar{m_pBackItem, m_pLoadItem, m_pDeleteItem,
                                                   m_pPageLabel};
    // The bar is too tight when the label reaches into the right margin, or when an item starts
    // less than kBarGap after the one before it. If Back ends at 120, Load must start at 130 or
    // later.
    bool meet = m_pPageLabel->getBoundingBox().maxX() > o.x + v.width - kBarGap;
    for (size_t i = 1; i < bar.size(); ++i) {
        meet =
            meet || bar[i]->getBoundingBox().minX() < bar[i - 1]->getBoundingBox().maxX() + kBarGap;
    }
    if (meet) {
        const platform::Rect back = m_pBackItem->getBoundingBox();
        m_pPageLabel->setAnchorPoint({1.0f, 0.5f});
        m_pPageLabel->setPosition(
            {o.x + v.width - 2.0f * kBarGap, back.minY() + back.size.height / 2.0f});
        // Read after the label has moved, because the room for the two buttons ends at its new
        // left edge.
        const platform::Rect page = m_pPageLabel->getBoundingBox();
        // Load and Delete between Back and the page label at their usual size, or else in a row
        // of their own below, as large as the width allows.
        const float scale =
            std::min(kListButtonScale, (v.width - 3.0f * kBarGap) / (load.width + del.width));
        // The scale leaves a gap at each edge and one in the middle. Two buttons 200 wide on a
        // screen 270 wide get (270 - 30) / 400 = 0.6, so the pair takes 240 + 10 = 250 points and
        // 10 remain on either side.
        const float pair = (load.width + del.width) * scale + kBarGap;
        const float between = page.minX() - back.maxX() - 2.0f * kBarGap;
        // The exact comparison is sound, since std::min hands back kListButtonScale unchanged when
        // the width does not limit it.
        const bool oneRow = scale == kListButtonScale && pair <= between;
        const float middle = oneRow ? (back.maxX() + page.minX()) / 2.0f : o.x + v.width / 2.0f;
        const float y = oneRow ? back.minY() + back.size.height / 2.0f
                               : std::min(back.minY(), page.minY()) - kBarGap -
                                     std::max(load.height, del.height) * scale / 2.0f;
        m_pLoadItem->setScale(scale);
        // The gap between the buttons is centred on middle. At a scaled width of 140 each, their
        // centres lie 75 points to either side, so their inner edges are 5 points from it.
        m_pLoadItem->setPosition({middle - (kBarGap + load.width * scale) / 2.0f, y});
        m_pDeleteItem->setScale(scale);
        m_pDeleteItem->setPosition({middle + (kBarGap + del.width * scale) / 2.0f, y});
    }
    // The lowest edge of the four items limits the height that CreateFileList gives the grid.
    float bottom = top;
    for (const platform::Node* node : bar) bottom = std::min(bottom, node->getBoundingBox().minY());
    return bottom;
}

// The sprites, labels and frame live in the list's container, so the pointers to them are dropped
// together with the view. m_FileList and m_nSelectedFile are left as they are until the list is
// opened again. A call without an open list does no harm, as the pointers are checked.
void HelloWorld::OnBtnFileBack(platform::Node* /*sender*/) {
    m_bFileListShown = false;
    if (m_pFileListView != nullptr) removeChild(m_pFileListView);
    m_pFileListView = nullptr;
    m_IconSprites.clear();
    m_IconUsable.clear();
    m_NameLabels.clear();
    m_pIconFrame = nullptr;
    for (platform::Node* node : std::initializer_list<platform::Node*>{
             m_pBackItem, m_pLoadItem, m_pDeleteItem, m_pPageLabel}) {
        if (node != nullptr) node->setVisible(false);
    }
    SetButton(m_pForwardItem, false);
    SetButton(m_pBackwardItem, false);
    ShowMainPage(true);
}

// Builds the list without showing it; the caller owns the result, and null means that there is
// nothing to show. The paths, sprites, usable flags and labels are filled in the same order, so
// one index names the same file in each of them.
std::unique_ptr<MyScrollView> HelloWorld::CreateFileList() {
    const platform::Director* director = platform::Director::current();
    if (director == nullptr || m_pVYRView == nullptr || m_pVYRView->GetContext() == nullptr) {
        return nullptr;
    }
    const platform::Size v = director->getVisibleSize();
    const platform::Vec2 o = director->getVisibleOrigin();
    vyr::VYR_LOG("visibleSize (%.0f, %.0f)", static_cast<double>(v.width),
                 static_cast<double>(v.height));
    vyr::VYR_LOG("origin (%.0f, %.0f)", static_cast<double>(o.x), static_cast<double>(o.y));
    m_FileList.clear();
    std::string error;
    auto files = ScanModelFolder(m_StoragePath, kFileListExtensions, &error);
    // Only a failed scan ends here. A folder without model files still gives a list, with no icons
    // in it.
    if (!files) {
        vyr::VYR_LOG("opendir failure for %s --> %s\n", m_StoragePath.c_str(), error.c_str());
        return nullptr;
    }
    m_FileList = std::move(*files);

    m_IconSprites.clear();
    m_IconUsable.clear();
    m_NameLabels.clear();
    const int pages = GridPages(m_FileList.size());
    // Set before the bar is laid out, because LayOutListBar measures the label with the text it
    // has then.
    if (m_pPageLabel != nullptr) m_pPageLabel->setString("1/" + std::to_string(pages));
    // The grid keeps below the bar, both laid out for this screen.
    const GridLayout grid = LayOutGrid(v, LayOutListBar() - o.y);
    auto container = std::make_unique<platform::Node>();
    container->setContentSize({static_cast<float>(pages) * v.width, v.height});
    for (size_t i = 0; i < m_FileList.size(); ++i) {
        const std::string name = vyr::VYR_GetFileName(m_FileList[i]);
        vyr::VYR_LOG("%s", name.c_str());
        ModelIcon icon = MakeModelIcon(*m_pVYRView->GetContext(), m_FileList[i]);
        const GridCell cell = grid.Place(i);
        auto sprite = platform::Sprite::createWithTexture(icon.texture);
        // A sprite without a texture stands in when none could be made, so that m_IconSprites
        // keeps one entry for each file.
        if (!sprite) sprite = std::make_unique<platform::Sprite>(nullptr);
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setScale(IconScale(sprite->getContentSize()) * grid.scale);
        sprite->setPosition(cell.icon);
        // The container owns the sprite; m_IconSprites only keeps the pointer that addChild
        // returns.
        m_IconSprites.push_back(container->addChild(std::move(sprite)));
        m_IconUsable.push_back(icon.usable);
        auto label = platform::Label::createWithSystemFont(
            name, "Arial", name.size() > kLongName ? kLongNameFontSize : kNameFontSize, {},
            platform::TextAlign::Center, platform::TextVerticalAlign::Top);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(cell.label);
        label->setScale(grid.scale);
        m_NameLabels.push_back(container->addChild(std::move(label)));
    }
    m_pIconFrame = nullptr;
    if (auto frame = MakeSelectionFrame(grid)) m_pIconFrame = container->addChild(std::move(frame));

    auto list = MyScrollView::create(
        v, std::move(container), [this](platform::Node* sender) { OnScrollViewCallback(sender); });
    if (!list) return nullptr;
    // At the visible area's corner: under the no-border policy the design area may overflow.
    list->setPosition(o);
    list->setContentOffset({0.0f, 0.0f}, false);
    list->setTouchEnabled(true);
    list->setDelegate(this);
    list->setDirection(platform::ScrollView::Direction::Horizontal);
    list->setEnablePaging(true);
    // A page is as wide as the visible area, the same width by which the container was sized
    // above.
    list->setPageSize(v);
    list->m_nPageCount = pages;
    return list;
}

void HelloWorld::OnTouchesBegan(const platform::Touches& touches) {
    // The layer keeps one start point, from which OnTouchesEnded measures how far the finger
    // travelled.
    for (const platform::Touch* touch : touches) m_TouchBeganPos = touch->getLocation();
}

// Turns a tap on an icon into the selection. A touch counts as a tap when it ends near its start
// and inside the shown part of the list; it is then compared with the icons in the container's own
// coordinates.
void HelloWorld::OnTouchesEnded(const platform::Touches& touches) {
    for (const platform::Touch* touch : touches) {
        // Points of the design, against the threshold that the layer's creation set.
        const platform::Vec2 at = touch->getLocation();
        const float dx = at.x - m_TouchBeganPos.x;
        const float dy = at.y - m_TouchBeganPos.y;
        const auto threshold = static_cast<float>(m_nTapThreshold);
        // Both distances must be below the threshold: at a threshold of 10, a move of (9, -9) is a
        // tap and one of (10, 0) is a drag. A threshold of 0 would let no tap through.
        if (!(std::abs(dx) < threshold && std::abs(dy) < threshold)) continue;
        if (!m_bFileListShown || m_pFileListView == nullptr) continue;
        const platform::Node* container = m_pFileListView->getContainer();
        // The container is wider than the view, so without this test a point outside the list
        // could hit an icon of a page that is scrolled away.
        if (container == nullptr || !m_pFileListView->isWorldPointShown(at)) continue;
        // This takes the scroll position into account: with the list at x = 0 and scrolled on by
        // 1024 points, a tap at x = 100 becomes 1124, which lies on the second page.
        const platform::Vec2 local = container->convertToNodeSpace(at);
        for (size_t i = 0; i < m_IconSprites.size(); ++i) {
            if (!PtInSprite(m_IconSprites[i], local)) continue;
            // The flag was stored when the icon was made, so a tap does not read the file again.
            if (m_pLoadItem != nullptr) m_pLoadItem->setEnabled(m_IconUsable[i]);
            if (m_pDeleteItem != nullptr) m_pDeleteItem->setEnabled(true);
            if (m_pIconFrame != nullptr) {
                m_pIconFrame->setPosition(m_IconSprites[i]->getPosition());
                m_pIconFrame->setVisible(true);
            }
            m_nSelectedFile = static_cast<int>(i);
            // The first icon that contains the point wins, and the search goes on with the next
            // touch.
            break;
        }
    }
}

// The point must be in the coordinates of the sprite's parent, as the bounding box is. A null
// sprite is never hit.
bool HelloWorld::PtInSprite(const platform::Sprite* sprite, platform::Vec2 point) {
    return sprite != nullptr && sprite->getBoundingBox().contains(point);
}

bool HelloWorld::GetSelectFileName(std::string& path) const {
    // Covers both no selection (-1) and an index past the end of the list; path is written only on
    // success.
    if (m_nSelectedFile < 0 || static_cast<size_t>(m_nSelectedFile) >= m_FileList.size()) {
        return false;
    }
    path = m_FileList[static_cast<size_t>(m_nSelectedFile)];
    return true;
}

void HelloWorld::OnBtnLoad(platform::Node* /*sender*/) {
    std::string path;
    if (!GetSelectFileName(path)) return;
    // The path was copied out above, so the list can close before the load starts. The main page
    // comes back even when there is no view to load into.
    OnBtnFileBack(this);
    if (m_pVYRView == nullptr) return;
    // The file list opens its own file; a download that finishes later opens the download's.
    if (vyr::VYR_GetFileExt(path) == "pcd") {
        m_pVYRView->LoadPCD(path);
    } else {
        m_pVYRView->LoadVYR(path);
    }
    // The name comes from the view after the load, not from the path that was chosen.
    SetFileLabel(m_pVYRView->GetLoadFileName());
}

void HelloWorld::OnBtnDelete(platform::Node* /*sender*/) {
    std::string path;
    if (!GetSelectFileName(path)) return;
    // The result is not looked at: the list is built from a new scan below, so a file that could
    // not be removed simply appears again.
    std::remove(path.c_str());
    // The page must be closed first, because OnBtnFile returns at once while m_bFileListShown is
    // set. The new list starts without a selection.
    OnBtnFileBack(this);
    OnBtnFile(this);
}

void HelloWorld::UpdatePageButtons() {
    if (m_pFileListView == nullptr) return;
    // Pages count from 1. On page 1 of 3 only the forward button shows, on page 3 only the
    // backward one, and with a single page neither does.
    SetButton(m_pForwardItem, m_pFileListView->m_nCurPage < m_pFileListView->m_nPageCount);
    SetButton(m_pBackwardItem, m_pFileListView->m_nCurPage > 1);
}

void HelloWorld::OnBtnForward(platform::Node* /*sender*/) {
    if (m_pFileListView != nullptr) m_pFileListView->Forward();
    // The buttons are brought up to date here as well as in OnScrollViewCallback, which also
    // rewrites the page label.
    UpdatePageButtons();
}

void HelloWorld::OnBtnBackward(platform::Node* /*sender*/) {
    if (m_pFileListView != nullptr) m_pFileListView->Backward();
    UpdatePageButtons();
}

void HelloWorld::OnScrollViewCallback(platform::Node* /*sender*/) {
    // The list gets this callback while CreateFileList is still building it, before OnBtnFile has
    // stored the pointer, so a call that comes so early is ignored.
    if (m_pFileListView == nullptr) return;
    if (m_pPageLabel != nullptr) {
        m_pPageLabel->setString(std::to_string(m_pFileListView->m_nCurPage) + "/" +
                                std::to_string(m_pFileListView->m_nPageCount));
    }
    UpdatePageButtons();
}
