// The file-list page: the folder scan, the icons, the grid, selection, Load, Delete and paging.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/file_dlg.h"
#include "Classes/hello_world.h"
#include "Classes/model_folder.h"
#include "Classes/my_scroll_view.h"
#include "Classes/vyr_view.h"
#include "platform/ui/director.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"
#include "tests/Classes/viewer_fixture.h"
#include "tests/support/captured_log.h"
#include "tests/support/counted_allocations.h"
#include "vyr/context/context.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// Fixture for the page that the layer's file item opens. The folder is read no earlier than the
// tap in Open, so files written after Launch but before Open are listed too. Tests go through
// TapIcon and IndexOf because a tap needs window pixels, while the lists are addressed by index.
class FileList : public ViewerTest {
protected:
    void Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file. A scan that follows at once therefore sees the full size, which matters
        // because files of size zero are deleted.
        std::ofstream(Stored(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(Stored(name), std::ios::binary) << text;
    }
    void Open() {
        TapNode(Layer().m_pFileItem);
        // A failed ASSERT returns from Open only, so the calling test carries on with its next
        // statement.
        ASSERT_TRUE(Layer().IsFileListShown());
    }
    // Taps the icon of a list entry where it shows on screen.
    void TapIcon(size_t index) {
        // at() throws on an index past the end, so a wrong index cannot turn into a tap at a
        // random place.
        const platform::Sprite* icon = Layer().IconSprites().at(index);
        // A bounding box is in the parent's coordinates. The parent's transform includes the
        // scroll offset, so an icon on another page is tapped where it lies after the page has
        // turned.
        const platform::Rect box = icon->getParent()->nodeToWorld().apply(icon->getBoundingBox());
        const auto [x, y] =
            ToWindow({box.minX() + box.size.width / 2, box.minY() + box.size.height / 2});
        m_Host->tap(x, y);
    }
    size_t IndexOf(const std::string& name) {
        const auto& files = Layer().FileList();
        for (size_t i = 0; i < files.size(); ++i) {
            if (fs::path(files[i]).filename() == name) return i;
        }
        // The failure is not fatal: the search then gives 0 and the test goes on with the first
        // entry, so later checks may fail as a consequence.
        ADD_FAILURE() << name << " is not listed";
        return 0;
    }
};

// Covers three rules of the scan: the extension is matched without regard to case, an empty
// regular file is deleted, and directories and links are neither listed nor deleted.
TEST_F(FileList, ScansModelFilesDeletingOnlyEmptyRegularOnes) {
    Write("a.vexm", "x");
    Write("b.PCD", "x");
    Write("notes.txt", "x");
    Write("empty.vyr", "");
    // A directory whose name ends in a model extension, to show that the name alone does not make
    // an entry.
    fs::create_directory(Stored("folder.kwb"));
    // The link points to an empty file. Code that followed it would read size zero and delete the
    // link as well.
    fs::create_symlink(Stored("empty.vyr"), Stored("link.vyr"));
    std::string error;
    const auto files =
        ScanModelFolder(m_Storage.Path().string() + "/", kFileListExtensions, &error);
    ASSERT_TRUE(files);
    // The vectors are compared element by element, so the order of the result counts, not just its
    // content.
    EXPECT_EQ(*files, (std::vector<std::string>{Stored("a.vexm"), Stored("b.PCD")}));
    EXPECT_FALSE(fs::exists(Stored("empty.vyr")));
    EXPECT_TRUE(fs::is_directory(Stored("folder.kwb")));
    // is_symlink looks at the link itself. exists would follow it and report false, since the
    // target has just been deleted.
    EXPECT_TRUE(fs::is_symlink(Stored("link.vyr")));
    EXPECT_FALSE(ScanModelFolder(Stored("none/"), kFileListExtensions, &error));
    EXPECT_FALSE(error.empty());
    // The icon dialog lists no point clouds.
    EXPECT_EQ(ScanModelFolder(m_Storage.Path().string() + "/", kFileDlgExtensions, &error)->size(),
              1U);
}

TEST_F(FileList, MakesIconsFromTheIconBlockAndRefusesWhatDoesNotDecode) {
    Launch();
    vyr::CVYR& context = *View().GetContext();
    const std::vector<unsigned char> jpeg = SolidJpeg(40, 30, 200, 40, 40);
    Write("good.vexm", SceneFileWithIcon(1, static_cast<uint32_t>(jpeg.size()), 40, 30, jpeg));
    // The length agrees with the 64 bytes present, so only the decoding can fail here.
    Write("broken.vexm", SceneFileWithIcon(1, 64, 40, 30, std::vector<unsigned char>(64, 7)));
    Write("long.vexm", SceneFileWithIcon(1, static_cast<uint32_t>(jpeg.size()) + 1, 40, 30, jpeg));
    Write("zero.vexm", SceneFileWithIcon(1, 0, 40, 30, {}));
    Write("format.vexm", SceneFileWithIcon(7, static_cast<uint32_t>(jpeg.size()), 40, 30, jpeg));
    // A single character is no valid point cloud, yet the icon must be usable: for this extension
    // it does not depend on the content.
    Write("cloud.pcd", "x");

    const ModelIcon good = MakeModelIcon(context, Stored("good.vexm"));
    ASSERT_TRUE(good.usable);
    EXPECT_EQ(good.texture->pixelWidth(), 40);
    const auto& rgba = good.texture->picture().rgba;
    // JPEG is lossy, so the first pixel's red and green are compared with a tolerance of 8 instead
    // of exactly.
    EXPECT_NEAR(rgba[0], 200, 8);
    EXPECT_NEAR(rgba[1], 40, 8);
    EXPECT_TRUE(MakeModelIcon(context, Stored("cloud.pcd")).usable);
    // The check compares texture handles, so it relies on loading the same picture name twice
    // giving the same texture.
    const auto wrong = platform::Texture::fromFile("wrong_file.png");
    for (const char* name : {"broken.vexm", "long.vexm", "zero.vexm", "format.vexm"}) {
        const ModelIcon icon = MakeModelIcon(context, Stored(name));
        EXPECT_FALSE(icon.usable) << name;
        EXPECT_EQ(icon.texture, wrong) << name;
    }
}

// Only the buffer for the stored icon is large. The decoded picture needs 40 x 30 x 4 = 4800
// bytes, far below the limit, so the refusal must come from the icon data of more than 2 MiB.
TEST_F(FileList, AnIconTooLargeForTheDeviceIsRefused) {
    Launch();
    vyr::CVYR& context = *View().GetContext();
    // A good icon followed by 2 MiB that its descriptor counts as well.
    std::vector<unsigned char> data = SolidJpeg(40, 30, 200, 40, 40);
    // The zeros follow the end of the JPEG data, and the decoder ignores them, as the last check
    // of this test shows.
    data.resize(data.size() + 2 * 1024 * 1024, 0);
    Write("large.vexm", SceneFileWithIcon(1, static_cast<uint32_t>(data.size()), 40, 30, data));
    // Loaded before the limit applies, so fetching the texture to compare with is not affected by
    // it.
    const auto wrong = platform::Texture::fromFile("wrong_file.png");
    const CapturedLog log;
    {
        // The limit holds until the closing brace. The last check needs it gone, because it reads
        // the same data with success.
        const RefuseAllocationsFrom limit(1024 * 1024);
        const ModelIcon icon = MakeModelIcon(context, Stored("large.vexm"));
        EXPECT_FALSE(icon.usable);
        EXPECT_EQ(icon.texture, wrong);
    }
    EXPECT_TRUE(log.Contains("Not enough memory for the image icon."));
    // With the memory, the same file shows its icon.
    EXPECT_TRUE(MakeModelIcon(context, Stored("large.vexm")).usable);
}

TEST_F(FileList, AnEmptyFolderGivesNoPagesAndNoForwardButton) {
    Launch();
    Open();
    // The current page counts from 1 even when there are no pages, hence 1/0.
    EXPECT_EQ(Layer().PageLabel()->getString(), "1/0");
    EXPECT_TRUE(Layer().IconSprites().empty());
    EXPECT_FALSE(Layer().m_pForwardItem->isVisible());
    // Opening the list both hides the model view and disables it. Loading a file has to undo both.
    EXPECT_FALSE(View().isVisible());
    EXPECT_FALSE(View().IsEnabled());
    EXPECT_TRUE(Layer().m_pBackItem->isVisible());
    EXPECT_FALSE(Layer().m_pLoadItem->isEnabled());
}

// Nine files are the smallest number that needs a second page: entries 0 to 7 fill the first and
// entry 8 starts the second.
TEST_F(FileList, PagesHoldEightEntriesInFourColumnsAndTwoRows) {
    for (const char digit : std::string("123456789")) Write(std::string{'m', digit} + ".pcd", "x");
    Launch();
    Open();
    const HelloWorld& layer = Layer();
    EXPECT_EQ(layer.PageLabel()->getString(), "1/2");
    EXPECT_TRUE(layer.m_pForwardItem->isVisible());
    EXPECT_FALSE(layer.m_pBackwardItem->isVisible());
    const auto& icons = layer.IconSprites();
    ASSERT_EQ(icons.size(), 9U);
    const platform::Size v = m_Host->director().getVisibleSize();
    EXPECT_FLOAT_EQ(icons[1]->getPosition().x - icons[0]->getPosition().x, 220.0f);
    // Entry 4 begins the second row. The y axis points up, so the first row has the larger y.
    EXPECT_FLOAT_EQ(icons[0]->getPosition().y - icons[4]->getPosition().y, 210.0f);
    // Pages lie side by side, one visible width apart, so entry 8 has the position of entry 0 plus
    // one page.
    EXPECT_FLOAT_EQ(icons[8]->getPosition().x - icons[0]->getPosition().x, v.width);
    EXPECT_FLOAT_EQ(icons[8]->getPosition().y, icons[0]->getPosition().y);
    // Four columns 220 apart with icons 200 wide span 3 x 220 + 200 = 860, and the grid is
    // centred. At a visible width of 1024 the first centre is at 82 + 100 = 182 and the fourth at
    // 842, which is 182 from the right edge.
    EXPECT_FLOAT_EQ(icons[0]->getPosition().x, (v.width - 860.0f) / 2 + 100.0f);
    EXPECT_FLOAT_EQ(icons[0]->getPosition().y, v.height - 200.0f);

    TapNode(layer.m_pForwardItem);
    // Gives the scrolling time to run before the label and the arrows are checked.
    m_Host->advance(0.5);
    EXPECT_EQ(layer.PageLabel()->getString(), "2/2");
    EXPECT_FALSE(layer.m_pForwardItem->isVisible());
    EXPECT_TRUE(layer.m_pBackwardItem->isVisible());
    // Past the last page nothing moves.
    Layer().FileListView()->Forward();
    m_Host->advance(0.5);
    EXPECT_EQ(layer.FileListView()->m_nCurPage, 2);
    // The offset is minus (page - 1) times the visible width, so page 2 is at -v.width. A further
    // step would show up here even if the page number were held back.
    EXPECT_FLOAT_EQ(layer.FileListView()->getContentOffset().x, -v.width);
    TapNode(layer.m_pBackwardItem);
    m_Host->advance(0.5);
    EXPECT_EQ(layer.PageLabel()->getString(), "1/2");
}

TEST_F(FileList, ADragEndingExactlyOnAPageTurnsThePageNumber) {
    for (const char digit : std::string("123456789")) Write(std::string{'m', digit} + ".pcd", "x");
    Launch();
    Open();
    MyScrollView& list = *Layer().FileListView();
    // Puts the content exactly on page 2 without animation. relocateContainer then has no distance
    // left to scroll, and the page number must be updated all the same.
    list.setContentOffset({-1024.0f, 0.0f}, false);
    list.relocateContainer(true);
    EXPECT_EQ(list.m_nCurPage, 2);
    EXPECT_EQ(Layer().PageLabel()->getString(), "2/2");
    // A swipe to the left turns the page as well.
    m_Host->drag(900.0f, 700.0f, 300.0f, 700.0f, 4);
    m_Host->advance(1.0);
    // The list was already on page 2 of 2, so the swipe to the left leaves the number as it was.
    EXPECT_EQ(list.m_nCurPage, 2);
    // A swipe to the right goes back one page, and the label must follow the number.
    m_Host->drag(300.0f, 700.0f, 900.0f, 700.0f, 4);
    m_Host->advance(1.5);
    EXPECT_EQ(list.m_nCurPage, 1);
    EXPECT_EQ(Layer().PageLabel()->getString(), "1/2");
}

TEST_F(FileList, NamesLongerThanFifteenCharactersGetTheSmallerFont) {
    // Its extension is not a listed one, so two labels are expected from three files.
    Write("fifteen_chars.v", "x");
    Write("abcdefghijk.pcd", "x");   // 15
    Write("abcdefghijkl.pcd", "x");  // 16
    Launch();
    Open();
    const auto& labels = Layer().NameLabels();
    ASSERT_EQ(labels.size(), 2U);
    // The label's height stands for the font size. The extension counts towards the length: 11 + 4
    // = 15 characters keep the normal font, 12 + 4 = 16 get the smaller one.
    EXPECT_LT(labels[IndexOf("abcdefghijkl.pcd")]->getContentSize().height,
              labels[IndexOf("abcdefghijk.pcd")]->getContentSize().height);
}

// Walks through the states of the buttons: an unusable icon can be selected and deleted but not
// loaded, a usable one enables Load, and a loaded file closes the list.
TEST_F(FileList, SelectionEnablesLoadOnlyForUsableIconsAndLoadOpensTheFile) {
    Launch();
    SaveScene("scene.vyr", true);
    View().LoadVYR(Stored("scene.vyr"));
    // An icon length of zero makes the icon unusable, while the file itself is still listed.
    Write("bad.vexm", SceneFileWithIcon(1, 0, 0, 0, {}));
    Write("cloud.pcd", "x");
    Open();
    HelloWorld& layer = Layer();
    TapIcon(IndexOf("bad.vexm"));
    EXPECT_EQ(layer.SelectedFile(), static_cast<int>(IndexOf("bad.vexm")));
    EXPECT_FALSE(layer.m_pLoadItem->isEnabled());
    EXPECT_TRUE(layer.m_pDeleteItem->isEnabled());
    EXPECT_TRUE(layer.IconFrame()->isVisible());
    // One frame marks the selection and moves to the selected icon, so the two positions must be
    // equal.
    EXPECT_EQ(layer.IconFrame()->getPosition(),
              layer.IconSprites()[IndexOf("bad.vexm")]->getPosition());
    TapIcon(IndexOf("cloud.pcd"));
    EXPECT_TRUE(layer.m_pLoadItem->isEnabled());
    // A finger that moves by the threshold selects nothing.
    const platform::Sprite* icon = layer.IconSprites()[IndexOf("scene.vyr")];
    const platform::Rect box = icon->getParent()->nodeToWorld().apply(icon->getBoundingBox());
    const auto [x, y] = ToWindow({box.minX() + 50, box.minY() + 50});
    m_Host->touchDown(3, x, y);
    // On a frame 1024 pixels wide the threshold is int(1024 / 1024 x 5) = 5. A move of exactly
    // that distance is already a drag, so the selection stays on cloud.pcd.
    m_Host->touchUp(3, x + 5.0f, y);
    EXPECT_EQ(layer.SelectedFile(), static_cast<int>(IndexOf("cloud.pcd")));

    TapIcon(IndexOf("scene.vyr"));
    ASSERT_TRUE(layer.m_pLoadItem->isEnabled());
    TapNode(layer.m_pLoadItem);
    EXPECT_FALSE(layer.IsFileListShown());
    EXPECT_TRUE(View().isVisible());
    EXPECT_TRUE(View().IsEnabled());
    // The label shows the file name without its folder, although the list holds full paths.
    EXPECT_EQ(layer.FileLabel()->getString(), "scene.vyr");
}

// The layer's threshold, int(frame width / 1024 x 5), is in points of the design: 10 points, 20
// window pixels, on a frame 2048 pixels wide.
TEST_F(FileList, TheTapThresholdIsInPointsOfTheDesign) {
    Write("a.pcd", "x");
    Write("b.pcd", "x");
    // The host must have its size before Launch, since the layer takes the threshold from the
    // frame width.
    MakeHost(2048, 1536);
    Launch();
    Open();
    HelloWorld& layer = Layer();
    const auto press = [&](size_t index, float movedPixels) {
        const platform::Sprite* icon = layer.IconSprites()[index];
        const platform::Rect box = icon->getParent()->nodeToWorld().apply(icon->getBoundingBox());
        // Starting a quarter of the way in leaves room for the move to the right. The release
        // stays on the icon, so only the distance can refuse the tap.
        const auto [x, y] =
            ToWindow({box.minX() + box.size.width / 4, box.minY() + box.size.height / 2});
        m_Host->touchDown(4, x, y);
        m_Host->touchUp(4, x + movedPixels, y);
    };
    // 14 pixels would exceed the threshold of 10 if they were compared without conversion. This
    // press tells the two units apart.
    press(IndexOf("a.pcd"), 14.0f);  // 7 points
    EXPECT_EQ(layer.SelectedFile(), static_cast<int>(IndexOf("a.pcd")));
    press(IndexOf("b.pcd"), 20.0f);  // 10 points: no tap
    EXPECT_EQ(layer.SelectedFile(), static_cast<int>(IndexOf("a.pcd")));
}

// One tap on Delete removes the file at once and leaves the list open. The old index would now
// point at another entry, so the selection is cleared to -1 and both buttons are disabled.
TEST_F(FileList, DeleteRemovesTheFileAndRebuildsTheList) {
    Write("a.pcd", "x");
    Write("b.pcd", "x");
    Launch();
    Open();
    TapIcon(IndexOf("a.pcd"));
    TapNode(Layer().m_pDeleteItem);
    EXPECT_FALSE(fs::exists(Stored("a.pcd")));
    ASSERT_TRUE(Layer().IsFileListShown());
    EXPECT_EQ(Layer().FileList(), std::vector<std::string>{Stored("b.pcd")});
    EXPECT_FALSE(Layer().m_pLoadItem->isEnabled());
    EXPECT_FALSE(Layer().m_pDeleteItem->isEnabled());
    EXPECT_EQ(Layer().SelectedFile(), -1);
}

// Wide or upright, the page's icons and names are at least as large on the screen as on one of
// 1024 x 768, clear of the edges, the top bar and the page arrows, and a tap selects the icon
// under the finger.
TEST_F(FileList, EveryWindowShapeShowsLegibleIconsThatTapsSelect) {
    const float kMargin = 10.0f;  // points
    for (const char digit : std::string("123456789")) Write(std::string{'m', digit} + ".pcd", "x");
    // Measures a node in window pixels, not design points, because the scale differs between
    // window shapes. Window y grows downwards, so the lower edge has the larger value and the
    // height is y0 - y1.
    const auto pixels = [this](const platform::Node* node) {
        const platform::Rect box = node->getParent()->nodeToWorld().apply(node->getBoundingBox());
        const auto [x0, y0] = ToWindow({box.minX(), box.minY()});
        const auto [x1, y1] = ToWindow({box.maxX(), box.maxY()});
        return platform::Size{x1 - x0, y0 - y1};
    };
    // Set in the pass for 1024 x 768, which must stay first in the list: the later shapes are
    // measured against these sizes.
    platform::Size designIcon;
    platform::Size designName;
    for (const auto& [width, height] : {std::pair{1024, 768},
                                        {1920, 1080},
                                        {2560, 1080},
                                        {720, 1280},
                                        {768, 1024},
                                        {1080, 2400}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        MakeHost(width, height);
        Launch();
        Open();
        HelloWorld& layer = Layer();
        const platform::Vec2 o = m_Host->director().getVisibleOrigin();
        const platform::Size v = m_Host->director().getVisibleSize();
        const auto world = [](const platform::Node* node) {
            return node->getParent()->nodeToWorld().apply(node->getBoundingBox());
        };
        // Rectangles that merely share an edge have an intersection of zero width or height and
        // count as clear.
        const auto clear = [](const platform::Rect& a, const platform::Rect& b) {
            return a.intersection(b).size.width == 0.0f || a.intersection(b).size.height == 0.0f;
        };
        const auto inside = [&](const platform::Rect& r) {
            return r.minX() >= o.x + kMargin && r.maxX() <= o.x + v.width - kMargin &&
                   r.minY() >= o.y + kMargin && r.maxY() <= o.y + v.height - kMargin;
        };
        // The top bar: Back, Load, Delete and the page label apart and off the edges.
        const std::vector<const platform::Node*> bar = {layer.m_pBackItem, layer.m_pLoadItem,
                                                        layer.m_pDeleteItem, layer.PageLabel()};
        // Starts at the top of the visible area and sinks to the lowest bottom edge in the bar.
        // Icons and names may not reach above it.
        float barBottom = o.y + v.height;
        for (size_t i = 0; i < bar.size(); ++i) {
            EXPECT_TRUE(inside(world(bar[i]))) << i;
            for (size_t j = 0; j < i; ++j) EXPECT_TRUE(clear(world(bar[i]), world(bar[j]))) << i;
            barBottom = std::min(barBottom, world(bar[i]).minY());
        }
        const platform::Rect forward = world(layer.m_pForwardItem);
        EXPECT_TRUE(inside(forward));

        const auto& icons = layer.IconSprites();
        const auto& names = layer.NameLabels();
        ASSERT_EQ(icons.size(), 9U);
        if (width == 1024) {
            designIcon = pixels(icons[0]);
            designName = pixels(names[0]);
        }
        // Stops at 8 because the ninth entry lies on the next page, outside the visible area.
        for (size_t i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            // The casts give both pointers one type, which the braced list needs in order to be
            // deduced.
            for (const platform::Node* node : {static_cast<const platform::Node*>(icons[i]),
                                               static_cast<const platform::Node*>(names[i])}) {
                const platform::Rect box = world(node);
                EXPECT_TRUE(inside(box));
                EXPECT_LE(box.maxY(), barBottom);
                EXPECT_TRUE(clear(box, forward));
            }
            EXPECT_GE(pixels(icons[i]).width, designIcon.width);
            EXPECT_GE(pixels(names[i]).height, designName.height);
            TapIcon(i);
            EXPECT_EQ(layer.SelectedFile(), static_cast<int>(i));
        }
        // Between two icons of a row nothing is hit, and the selection stays.
        const platform::Rect first = world(icons[0]);
        const platform::Rect second = world(icons[1]);
        // The midpoint below lies in the gap only if both icons are in the same row.
        ASSERT_FLOAT_EQ(first.minY(), second.minY());
        const auto [x, y] = ToWindow(
            {(first.maxX() + second.minX()) / 2.0f, first.minY() + first.size.height / 2.0f});
        m_Host->tap(x, y);
        // 7 is the entry the loop above tapped last.
        EXPECT_EQ(layer.SelectedFile(), 7);
        // The next page's first icon, where the first page's was.
        TapNode(layer.m_pForwardItem);
        m_Host->advance(0.5);
        EXPECT_FLOAT_EQ(world(icons[8]).minX(), first.minX());
        TapIcon(8);
        EXPECT_EQ(layer.SelectedFile(), 8);
        // Ends this pass's host before the next MakeHost. The layer, icon and label references
        // above belong to this pass and must not be used after it.
        m_Host.reset();
    }
}

// Nothing calls round25; it rounds a page position, allowing 0.15 of a page against the
// direction of the last move, and the vertical step sees the horizontal one's result.
TEST(PagedScrollView, Round25LeansAgainstTheLastMove) {
    using Direction = platform::ScrollView::Direction;
    struct Case {
        Direction direction;
        bool forward;
        float x;
        int rounded;
    };
    // Plain rounding would give 3 for 2.6 and 2 for 2.4. After a forward move the horizontal step
    // keeps 2.6 at 2 and gives 3 only for 2.9; after a backward move 2.4 becomes 3. The vertical
    // step leans the other way. With both directions, forward takes 2.6 to 2 and then to 3, and
    // backward takes 2.4 to 3 and then to 2.
    const Case cases[] = {
        {Direction::Horizontal, true, 2.3f, 2},  {Direction::Horizontal, true, 2.6f, 2},
        {Direction::Horizontal, true, 2.9f, 3},  {Direction::Horizontal, false, 2.4f, 3},
        {Direction::Horizontal, false, 2.1f, 2}, {Direction::Vertical, true, 2.3f, 3},
        {Direction::Vertical, false, 2.6f, 2},   {Direction::Both, true, 2.6f, 3},
        {Direction::Both, false, 2.4f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + (c.forward ? " forward" : " backward"));
        // A new view for each case, so no direction flag is left over from the one before. The
        // container is an empty node, as only the rounding is of interest.
        auto view = MyScrollView::create({100.0f, 100.0f}, std::make_unique<platform::Node>(), {});
        ASSERT_TRUE(view);
        view->setDirection(c.direction);
        // The last move sets the direction flag.
        if (c.forward) {
            view->Forward();
        } else {
            view->Backward();
        }
        EXPECT_EQ(view->round25(c.x), c.rounded);
    }
}

}  // namespace
}  // namespace test

namespace test {
namespace {

using IconDialog = FileList;

// The dialog lists the writable folder, which is the host's package folder here.
TEST_F(IconDialog, ListsSceneFilesAndDrivesTheOwnersButtons) {
    Launch();
    const std::vector<unsigned char> jpeg = SolidJpeg(40, 30, 200, 40, 40);
    m_Host->writePackagedFile(
        "good.vexm", SceneFileWithIcon(1, static_cast<uint32_t>(jpeg.size()), 40, 30, jpeg));
    m_Host->writePackagedFile("bad.vyr", SceneFileWithIcon(1, 0, 0, 0, {}));
    m_Host->writePackagedFile("cloud.pcd", {'x'});
    HelloWorld& layer = Layer();
    std::unique_ptr<FileDlg> dialog = FileDlg::Create(&layer, View().GetContext());
    ASSERT_NE(dialog, nullptr);
    // The point cloud is left out, so two of the three files remain.
    ASSERT_EQ(dialog->FileList().size(), 2U);
    EXPECT_FALSE(dialog->IconFrame()->isVisible());
    // The layer takes ownership and dialog is empty from here on. The returned pointer is valid as
    // long as the layer keeps the child.
    FileDlg* shown = layer.addChild(std::move(dialog), 5);
    // Compares the end of the path because the list holds more than the bare name. A name that is
    // not listed gives files.size(), so callers must pass one that is.
    const auto index = [&](const char* name) {
        const auto& files = shown->FileList();
        return static_cast<size_t>(
            std::find_if(files.begin(), files.end(),
                         [&](const std::string& f) { return f.ends_with(name); }) -
            files.begin());
    };
    // Items and FileList run in parallel: the same index stands for the same file in both.
    TapNode(shown->Items()[index("bad.vyr")]);
    EXPECT_EQ(shown->SelectedFile(), static_cast<int>(index("bad.vyr")));
    // The buttons belong to the layer passed to Create, not to the dialog. A tap inside the dialog
    // must change them there, by the same rule as on the list page.
    EXPECT_FALSE(layer.m_pLoadItem->isEnabled());
    EXPECT_TRUE(layer.m_pDeleteItem->isEnabled());
    EXPECT_TRUE(shown->IconFrame()->isVisible());
    TapNode(shown->Items()[index("good.vexm")]);
    EXPECT_TRUE(layer.m_pLoadItem->isEnabled());
    std::string path;
    ASSERT_TRUE(shown->GetSelectFileName(path));
    EXPECT_TRUE(path.ends_with("good.vexm"));
}

TEST_F(IconDialog, AMissingFolderGivesAnEmptyGrid) {
    Launch();
    // Removed after Launch, so the start still finds its files and only the dialog meets the
    // missing folder.
    fs::remove_all(m_Host->packageFolder());
    std::unique_ptr<FileDlg> dialog = FileDlg::Create(&Layer(), View().GetContext());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->FileList().empty());
    std::string path;
    // With nothing selected the call returns false, so a caller must check the result before using
    // the path.
    EXPECT_FALSE(dialog->GetSelectFileName(path));
}

}  // namespace
}  // namespace test
