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
constexpr size_t kLongName = 15;  // characters
constexpr float kBarGap = 10.0f;  // points between the items of the top bar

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

void HelloWorld::OnBtnFile(platform::Node* /*sender*/) {
    if (m_pVYRView == nullptr || m_bFileListShown) return;
    std::unique_ptr<MyScrollView> list = CreateFileList();
    if (!list) return;
    m_bFileListShown = true;
    m_pFileListView = addChild(std::move(list), 0);
    m_nSelectedFile = -1;
    if (m_pBackItem != nullptr) m_pBackItem->setVisible(true);
    for (platform::ImageButton* button : {m_pLoadItem, m_pDeleteItem}) {
        if (button == nullptr) continue;
        button->setVisible(true);
        button->setEnabled(false);
    }
    if (m_pPageLabel != nullptr) m_pPageLabel->setVisible(true);
    LayOutListBar();
    UpdatePageButtons();
    ShowMainPage(false);
}

// Back, Load, Delete and the page label along the top. Where the usual places make them meet (a
// narrow screen), Load, Delete and the label shrink alike and line up to the right of Back.
void HelloWorld::LayOutListBar() {
    const platform::Director* director = platform::Director::current();
    if (director == nullptr || m_pBackItem == nullptr || m_pLoadItem == nullptr ||
        m_pDeleteItem == nullptr || m_pPageLabel == nullptr) {
        return;
    }
    const platform::Size v = director->getVisibleSize();
    const platform::Vec2 o = director->getVisibleOrigin();
    const float top = o.y + v.height;
    const std::array<platform::Node*, 4> bar{m_pBackItem, m_pLoadItem, m_pDeleteItem, m_pPageLabel};
    bool meet = false;
    for (size_t i = 1; i < bar.size(); ++i) {
        meet =
            meet || bar[i]->getBoundingBox().minX() < bar[i - 1]->getBoundingBox().maxX() + kBarGap;
    }
    meet = meet || m_pPageLabel->getBoundingBox().maxX() > o.x + v.width;
    if (!meet) return;
    float widths = 0.0f;
    for (size_t i = 1; i < bar.size(); ++i) widths += bar[i]->getBoundingBox().size.width;
    float x = m_pBackItem->getBoundingBox().maxX() + kBarGap;
    const float room = o.x + v.width - x - kBarGap * 3.0f;
    const float shrink = std::min(1.0f, room / widths);
    for (size_t i = 1; i < bar.size(); ++i) {
        platform::Node* node = bar[i];
        node->setScaleX(node->getScaleX() * shrink);
        node->setScaleY(node->getScaleY() * shrink);
        const platform::Rect box = node->getBoundingBox();
        node->setPosition({x + box.size.width / 2.0f, top - box.size.height / 2.0f - kBarGap});
        x += box.size.width + kBarGap;
    }
}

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
    if (!files) {
        vyr::VYR_LOG("opendir failure for %s --> %s\n", m_StoragePath.c_str(), error.c_str());
        return nullptr;
    }
    m_FileList = std::move(*files);

    m_IconSprites.clear();
    m_IconUsable.clear();
    m_NameLabels.clear();
    const int pages = GridPages(m_FileList.size());
    auto container = std::make_unique<platform::Node>();
    container->setContentSize({static_cast<float>(pages) * v.width, v.height});
    for (size_t i = 0; i < m_FileList.size(); ++i) {
        const std::string name = vyr::VYR_GetFileName(m_FileList[i]);
        vyr::VYR_LOG("%s", name.c_str());
        ModelIcon icon = MakeModelIcon(*m_pVYRView->GetContext(), m_FileList[i]);
        const GridCell cell = GridPlace(i, v);
        auto sprite = platform::Sprite::createWithTexture(icon.texture);
        if (!sprite) sprite = std::make_unique<platform::Sprite>(nullptr);
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setScale(IconScale(sprite->getContentSize()) * GridScale(v));
        sprite->setPosition(cell.icon);
        m_IconSprites.push_back(container->addChild(std::move(sprite)));
        m_IconUsable.push_back(icon.usable);
        auto label = platform::Label::createWithSystemFont(
            name, "Arial", name.size() > kLongName ? kLongNameFontSize : kNameFontSize, {},
            platform::TextAlign::Center, platform::TextVerticalAlign::Top);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(cell.label);
        label->setScale(GridScale(v));
        m_NameLabels.push_back(container->addChild(std::move(label)));
    }
    m_pIconFrame = nullptr;
    if (auto frame = MakeSelectionFrame(v)) m_pIconFrame = container->addChild(std::move(frame));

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
    list->setPageSize(v);
    list->m_nPageCount = pages;
    if (m_pPageLabel != nullptr) m_pPageLabel->setString("1/" + std::to_string(pages));
    return list;
}

void HelloWorld::OnTouchesBegan(const platform::Touches& touches) {
    for (const platform::Touch* touch : touches) m_TouchBeganPos = touch->getLocation();
}

void HelloWorld::OnTouchesEnded(const platform::Touches& touches) {
    for (const platform::Touch* touch : touches) {
        // Points of the design, against the threshold that the layer's creation set.
        const platform::Vec2 at = touch->getLocation();
        const float dx = at.x - m_TouchBeganPos.x;
        const float dy = at.y - m_TouchBeganPos.y;
        const auto threshold = static_cast<float>(m_nTapThreshold);
        if (!(std::abs(dx) < threshold && std::abs(dy) < threshold)) continue;
        if (!m_bFileListShown || m_pFileListView == nullptr) continue;
        const platform::Node* container = m_pFileListView->getContainer();
        if (container == nullptr || !m_pFileListView->isWorldPointShown(at)) continue;
        const platform::Vec2 local = container->convertToNodeSpace(at);
        for (size_t i = 0; i < m_IconSprites.size(); ++i) {
            if (!PtInSprite(m_IconSprites[i], local)) continue;
            if (m_pLoadItem != nullptr) m_pLoadItem->setEnabled(m_IconUsable[i]);
            if (m_pDeleteItem != nullptr) m_pDeleteItem->setEnabled(true);
            if (m_pIconFrame != nullptr) {
                m_pIconFrame->setPosition(m_IconSprites[i]->getPosition());
                m_pIconFrame->setVisible(true);
            }
            m_nSelectedFile = static_cast<int>(i);
            break;
        }
    }
}

bool HelloWorld::PtInSprite(const platform::Sprite* sprite, platform::Vec2 point) {
    return sprite != nullptr && sprite->getBoundingBox().contains(point);
}

bool HelloWorld::GetSelectFileName(std::string& path) const {
    if (m_nSelectedFile < 0 || static_cast<size_t>(m_nSelectedFile) >= m_FileList.size()) {
        return false;
    }
    path = m_FileList[static_cast<size_t>(m_nSelectedFile)];
    return true;
}

void HelloWorld::OnBtnLoad(platform::Node* /*sender*/) {
    std::string path;
    if (!GetSelectFileName(path)) return;
    OnBtnFileBack(this);
    if (m_pVYRView == nullptr) return;
    // The file list opens its own file; a download that finishes later opens the download's.
    if (vyr::VYR_GetFileExt(path) == "pcd") {
        m_pVYRView->LoadPCD(path);
    } else {
        m_pVYRView->LoadVYR(path);
    }
    SetFileLabel(m_pVYRView->GetLoadFileName());
}

void HelloWorld::OnBtnDelete(platform::Node* /*sender*/) {
    std::string path;
    if (!GetSelectFileName(path)) return;
    std::remove(path.c_str());
    OnBtnFileBack(this);
    OnBtnFile(this);
}

void HelloWorld::UpdatePageButtons() {
    if (m_pFileListView == nullptr) return;
    SetButton(m_pForwardItem, m_pFileListView->m_nCurPage < m_pFileListView->m_nPageCount);
    SetButton(m_pBackwardItem, m_pFileListView->m_nCurPage > 1);
}

void HelloWorld::OnBtnForward(platform::Node* /*sender*/) {
    if (m_pFileListView != nullptr) m_pFileListView->Forward();
    UpdatePageButtons();
}

void HelloWorld::OnBtnBackward(platform::Node* /*sender*/) {
    if (m_pFileListView != nullptr) m_pFileListView->Backward();
    UpdatePageButtons();
}

void HelloWorld::OnScrollViewCallback(platform::Node* /*sender*/) {
    if (m_pFileListView == nullptr) return;
    if (m_pPageLabel != nullptr) {
        m_pPageLabel->setString(std::to_string(m_pFileListView->m_nCurPage) + "/" +
                                std::to_string(m_pFileListView->m_nPageCount));
    }
    UpdatePageButtons();
}
