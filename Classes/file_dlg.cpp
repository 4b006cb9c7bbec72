/*
 * Builds a scrolling grid of model files and turns a tap on an icon into a selected index. Init
 * scans the folder and fills the paths, items, usable flags and positions in step, so that one
 * index serves all four lists. A tap runs menuItemCallback, which finds the sender among the
 * items, moves the frame and enables the owner's buttons. GetSelectFileName turns the index back
 * into a path.
 */
#include "Classes/file_dlg.h"

#include <algorithm>
#include <utility>

#include "Classes/hello_world.h"
#include "Classes/model_folder.h"
#include "platform/services/assets.h"
#include "platform/ui/director.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "platform/ui/sprite.h"
#include "vyr/util/file_name.h"
#include "vyr/util/log.h"

std::unique_ptr<FileDlg> FileDlg::Create(platform::Node* owner, vyr::CVYR* context) {
    auto dialog = std::make_unique<FileDlg>(owner, context);
    if (!dialog->Init()) return nullptr;
    return dialog;
}

// Runs once for a dialog: the item, flag and position lists are only appended to, and must stay in
// step with m_FileList.
bool FileDlg::Init() {
    const platform::Director* director = platform::Director::current();
    if (director == nullptr || m_pVYR == nullptr) return false;
    const platform::Size v = director->getVisibleSize();
    const platform::Vec2 o = director->getVisibleOrigin();

    m_FileList.clear();
    // A folder that cannot be opened gives an empty grid.
    std::string error;
    if (auto files =
            ScanModelFolder(platform::GetAssets().WritableFolder(), kFileDlgExtensions, &error)) {
        m_FileList = std::move(*files);
    }

    const int pages = GridPages(m_FileList.size());
    const GridLayout grid = LayOutGrid(v);
    auto container = std::make_unique<platform::Node>();
    // One visible width for each page: three pages at a width of 1024 make a container 3072 wide.
    container->setContentSize({static_cast<float>(pages) * v.width, v.height});
    auto menu = platform::Menu::create();
    for (size_t i = 0; i < m_FileList.size(); ++i) {
        const std::string name = vyr::VYR_GetFileName(m_FileList[i]);
        vyr::VYR_LOG("%s", name.c_str());
        const ModelIcon icon = MakeModelIcon(*m_pVYR, m_FileList[i]);
        const GridCell cell = grid.Place(i);
        auto item = platform::ImageButton::createWithTextures(
            icon.texture, icon.texture, nullptr,
            [this](platform::Node* sender) { menuItemCallback(sender); });
        if (item) {
            item->setScale(IconScale(item->getContentSize()) * grid.scale);
            item->setPosition(cell.icon);
            m_Items.push_back(menu->addChild(std::move(item)));
        } else {
            // The null holds the place of a button that could not be made, so later indices still
            // match their files. It is never found by a tap, since menuItemCallback refuses a null
            // sender.
            m_Items.push_back(nullptr);
        }
        m_ItemUsable.push_back(icon.usable);
        m_ItemPos.push_back(cell.icon);
        if (auto label = platform::Label::createWithBitmapFont("fonts/arial16.fnt", name,
                                                               platform::TextAlign::Center)) {
            label->setAnchorPoint({0.5f, 0.5f});
            label->setPosition(cell.label);
            label->setScale(grid.scale);
            container->addChild(std::move(label));
        }
    }
    container->addChild(std::move(menu));

    if (auto frame = MakeSelectionFrame(grid)) {
        // This places the frame but selects nothing: m_nSelectedFile stays -1 until an icon is
        // tapped.
        if (!m_ItemPos.empty()) frame->setPosition(m_ItemPos.front());
        m_pIconFrame = container->addChild(std::move(frame));
    }

    auto scroller = platform::ScrollView::create(v, std::move(container));
    // At the visible area's corner: under the no-border policy the design area may overflow.
    scroller->setPosition(o);
    scroller->setContentOffset({0.0f, 0.0f}, false);
    scroller->setTouchEnabled(true);
    scroller->setDelegate(this);
    scroller->setDirection(platform::ScrollView::Direction::Horizontal);
    addChild(std::move(scroller));
    return true;
}

void FileDlg::menuItemCallback(platform::Node* sender) {
    auto* owner = dynamic_cast<HelloWorld*>(m_pOwner);
    // Under an owner that is not the main layer a tap has no effect at all; the selection does not
    // change either.
    if (sender == nullptr || owner == nullptr) return;
    const auto found = std::find(m_Items.begin(), m_Items.end(), sender);
    if (found == m_Items.end()) return;
    const auto index = static_cast<size_t>(found - m_Items.begin());
    // A file whose icon is marked unusable cannot be loaded, but it can still be deleted.
    if (owner->m_pLoadItem != nullptr) owner->m_pLoadItem->setEnabled(m_ItemUsable[index]);
    if (owner->m_pDeleteItem != nullptr) owner->m_pDeleteItem->setEnabled(true);
    const platform::Vec2 at = m_ItemPos[index];
    vyr::VYR_LOG("%s pos(%.0f, %.0f)\n", vyr::VYR_GetFileName(m_FileList[index]).c_str(),
                 static_cast<double>(at.x), static_cast<double>(at.y));
    if (m_pIconFrame != nullptr) {
        m_pIconFrame->setPosition(at);
        m_pIconFrame->setVisible(true);
    }
    m_nSelectedFile = static_cast<int>(index);
}

bool FileDlg::GetSelectFileName(std::string& path) const {
    // The sign is tested before the cast, which would turn -1 into a huge index. On false, path
    // keeps its old value.
    if (m_nSelectedFile < 0 || static_cast<size_t>(m_nSelectedFile) >= m_FileList.size()) {
        return false;
    }
    path = m_FileList[static_cast<size_t>(m_nSelectedFile)];
    return true;
}
