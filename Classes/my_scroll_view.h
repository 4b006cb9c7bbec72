#pragma once

#include <functional>
#include <memory>

#include "platform/ui/scroll_view.h"

// A scroll view that settles its container on whole pages, counts them and tells its owner
// which page it shows.
class MyScrollView : public platform::ScrollView {
public:
    using PageCallback = std::function<void(platform::Node* sender)>;

    static std::unique_ptr<MyScrollView> create(platform::Size viewSize,
                                                std::unique_ptr<platform::Node> container,
                                                PageCallback callback);

    void setEnablePaging(bool enable) { m_bEnablePaging = enable; }
    void setPageSize(platform::Size size) { m_PageSize = size; }
    platform::Size getPageSize() const { return m_PageSize; }

    // Settles the container on the nearest page, inside the bounds.
    void relocateContainer(bool animated) override;
    // One page on or back, animated; nothing past the last or the first.
    void Forward();
    void Backward();
    // The current page from the container's settled offset x.
    void UpdateOutsideInfo(float x);
    int round25(float x) const;

    int m_nPageCount = 0;
    int m_nCurPage = 1;  // 1-based

private:
    void Settle(platform::Vec2 position, bool animated);

    bool m_bEnablePaging = false;
    platform::Size m_PageSize;
    bool m_bForward = true;
    PageCallback m_PageCallback;
};
