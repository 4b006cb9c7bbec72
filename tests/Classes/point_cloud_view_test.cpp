// Point clouds in the view: an ASCII cloud shows in its own colours; a refused one leaves the
// model shown as it was and says so.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "Classes/vyr_view.h"
#include "tests/Classes/viewer_fixture.h"
#include "vyr/context/context.h"

namespace test {
namespace {

using PointClouds = ViewerTest;

const std::string kHeader =
    "VERSION 0.7\nFIELDS x y z rgb\nSIZE 4 4 4 4\nTYPE F F F U\nCOUNT 1 1 1 1\n";

TEST_F(PointClouds, ARefusedCloudLeavesTheModelAndSaysSo) {
    Launch();
    VyrView& view = View();
    ASSERT_TRUE(view.LoadVYR(SaveScene("shown.vyr")));
    const size_t children = view.GetContext()->GetChildListSize();
    std::ofstream(Stored("binary.pcd"), std::ios::binary)
        << kHeader << "WIDTH 1\nHEIGHT 1\nPOINTS 1\nDATA binary\n"
        << std::string(16, '\x01');
    std::ofstream(Stored("empty.pcd")) << kHeader << "WIDTH 0\nHEIGHT 1\nPOINTS 0\nDATA ascii\n";
    for (const char* name : {"binary.pcd", "empty.pcd", "missing.pcd"}) {
        SCOPED_TRACE(name);
        const size_t boxes = m_Host->messageBoxes().size();
        EXPECT_FALSE(view.LoadPCD(Stored(name)));
        ASSERT_EQ(m_Host->messageBoxes().size(), boxes + 1);
        EXPECT_EQ(m_Host->messageBoxes().back().text,
                  std::string("Load file failed!(wrong file type): ") + name);
        EXPECT_EQ(m_Host->messageBoxes().back().title, "Orbelviewer");
        EXPECT_EQ(view.GetLoadFileName(), "shown.vyr");
        EXPECT_EQ(view.GetContext()->GetChildListSize(), children);
    }
}

TEST_F(PointClouds, AnAsciiCloudShowsInItsOwnColours) {
    Launch();
    // A square of 41 x 41 points, packed red written as digits.
    std::ofstream cloud(Stored("red.pcd"));
    cloud << kHeader << "WIDTH 1681\nHEIGHT 1\nPOINTS 1681\nDATA ascii\n";
    for (int y = -20; y <= 20; ++y) {
        for (int x = -20; x <= 20; ++x) cloud << x * 0.05 << ' ' << y * 0.05 << " 0 16711680\n";
    }
    cloud.close();
    ASSERT_TRUE(View().LoadPCD(Stored("red.pcd")));
    EXPECT_EQ(View().GetLoadFileName(), "red.pcd");
    EXPECT_TRUE(m_Host->messageBoxes().empty());
    m_Host->frame();
    // Points are a pixel or two apart: some pixel near the middle is one of them.
    int red = 0;
    for (int y = 374; y < 394; ++y) {
        for (int x = 502; x < 522; ++x) {
            const uint32_t c = m_Host->pixelAt(x, y);
            if ((c & 0xFF) > 200 && ((c >> 8) & 0xFF) < 40 && ((c >> 16) & 0xFF) < 40) ++red;
        }
    }
    EXPECT_GT(red, 0);
}

}  // namespace
}  // namespace test
