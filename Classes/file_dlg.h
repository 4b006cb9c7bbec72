#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/scene.h"
#include "platform/ui/scroll_view.h"

namespace platform {
class Sprite;
}
namespace vyr {
class CVYR;
}

// An icon dialog over the writable folder: a horizontally scrolling grid of its scene files, each
// icon a button, with a selection frame, driving the Load and Delete buttons of its owner when
// the owner is the main layer. It shares the folder scan, the icons and the grid with the file
// list.
class FileDlg : public platform::Layer, public platform::ScrollViewDelegate {
public:
    // Neither pointer is owned; both must outlive the dialog.
    static std::unique_ptr<FileDlg> Create(platform::Node* owner, vyr::CVYR* context);

    FileDlg(platform::Node* owner, vyr::CVYR* context) : m_pOwner(owner), m_pVYR(context) {}

    bool Init();
    // The callback of every icon; sender is the icon that was tapped.
    void menuItemCallback(platform::Node* sender);
    bool GetSelectFileName(std::string& path) const;

    void onScroll(platform::ScrollView* /*view*/) override {}
    void onZoom(platform::ScrollView* /*view*/) override {}

    const std::vector<std::string>& FileList() const { return m_FileList; }
    const std::vector<platform::Node*>& Items() const { return m_Items; }
    const platform::Sprite* IconFrame() const { return m_pIconFrame; }
    int SelectedFile() const { return m_nSelectedFile; }

private:
    platform::Node* m_pOwner;
    vyr::CVYR* m_pVYR;
    std::vector<std::string> m_FileList;
    std::vector<platform::Vec2> m_ItemPos;
    std::vector<platform::Node*> m_Items;  // the icons, in list order
    std::vector<bool> m_ItemUsable;
    platform::Sprite* m_pIconFrame = nullptr;
    int m_nSelectedFile = -1;
};
