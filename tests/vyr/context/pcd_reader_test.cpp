#include "vyr/context/pcd_reader.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

using vyr::PCD_READ_RESULT;
using vyr::VertexFormat;
using vyr::VYR_ParsePCD;

struct Vertex {
    float x, y, z;
    std::array<uint8_t, 4> rgba;  // zero for position-only clouds
};

std::vector<Vertex> Vertices(const PCD_READ_RESULT& result) {
    const auto& cloud = result.Cloud;
    const size_t stride = cloud.Fvf == VertexFormat::PositionColor ? 16 : 12;
    EXPECT_EQ(cloud.Vertices.size(), cloud.VtxCount * stride);
    std::vector<Vertex> out(cloud.VtxCount, Vertex{0, 0, 0, {0, 0, 0, 0}});
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* v = cloud.Vertices.data() + i * stride;
        std::memcpy(&out[i].x, v, 12);
        if (stride == 16) std::memcpy(out[i].rgba.data(), v + 12, 4);
    }
    return out;
}

std::string Header(const std::string& fields, int points, const std::string& extra = "") {
    return "# .PCD v0.7 - Point Cloud Data file format\nVERSION 0.7\nFIELDS " + fields + "\n" +
           extra + "WIDTH " + std::to_string(points) + "\nHEIGHT 1\nPOINTS " +
           std::to_string(points) + "\nDATA ascii\n";
}

// One line of x y z and a colour column, each way that real files write the colour.
TEST(PcdReader, DecodesEachWayOfWritingAColour) {
    struct Case {
        const char* fields;
        const char* extra;
        const char* colour;
        std::array<uint8_t, 4> rgba;
    } const cases[] = {
        // A float whose bits are 0x00807060.
        {"x y z rgb", "TYPE F F F F\n", "1.17952561e-38", {0x80, 0x70, 0x60, 0x00}},
        // Declared a float but written as the integer: digits alone are the value itself.
        {"x y z rgb", "TYPE F F F F\n", "4210752", {0x40, 0x40, 0x40, 0x00}},
        // Declared an unsigned integer; the top byte is alpha.
        {"x y z rgba", "TYPE F F F U\n", "6773333", {0x67, 0x5A, 0x55, 0x00}},
        {"x y z rgba", "TYPE F F F U\n", "4278190335", {0x00, 0x00, 0xFF, 0xFF}},
        // Digits with a point or an exponent are a float, whatever TYPE says.
        {"x y z rgb", "TYPE F F F U\n", "9.9574826e-039", {0x6C, 0x6D, 0x69, 0x00}},
        {"x y z rgb", "", "0", {0, 0, 0, 0}},
        // Intensity (with no rgb field) gives an opaque grey, clamped at 1.
        {"x y z intensity", "", "0.5", {128, 128, 128, 255}},
        {"x y z intensity", "", "7.0", {255, 255, 255, 255}},
        {"x y z intensity", "", "-3", {0, 0, 0, 255}},
        {"x y z intensity", "", "nan", {0, 0, 0, 255}},
        {"x y z rgb intensity", "", "1.17952561e-38 0.5", {0x80, 0x70, 0x60, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " / " + c.colour);
        const PCD_READ_RESULT result =
            VYR_ParsePCD(Header(c.fields, 1, c.extra) + "1 2 3 " + c.colour + "\n");
        ASSERT_TRUE(result.Ok()) << result.Error;
        EXPECT_EQ(result.Cloud.Fvf, VertexFormat::PositionColor);
        const std::vector<Vertex> v = Vertices(result);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].x, 1.0f);
        EXPECT_EQ(v[0].y, 2.0f);
        EXPECT_EQ(v[0].z, 3.0f);
        EXPECT_EQ(v[0].rgba, c.rgba);
        EXPECT_TRUE(result.Warning.empty()) << result.Warning;
    }
}

TEST(PcdReader, KeepsPositionsOnlyWithNormalsOrWithoutAColour) {
    for (const char* fields : {"x y z rgb normal_x normal_y normal_z", "x y z", "x y z curvature",
                               "x y z intensity normal_x normal_y normal_z"}) {
        SCOPED_TRACE(fields);
        const PCD_READ_RESULT result = VYR_ParsePCD(Header(fields, 2) +
                                                    "1 2 3 4 5 6 7\n"
                                                    "-1 -2 -3 4 5 6 7\n");
        ASSERT_TRUE(result.Ok()) << result.Error;
        EXPECT_EQ(result.Cloud.Fvf, VertexFormat::Position);
        const std::vector<Vertex> v = Vertices(result);
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[1].x, -1.0f);
        EXPECT_EQ(v[1].z, -3.0f);
    }
    // Keywords are case-sensitive: a lower-case FIELDS line sets nothing.
    const PCD_READ_RESULT lower =
        VYR_ParsePCD("fields x y z rgb\nPOINTS 1\nDATA ascii\n1 2 3 4210752\n");
    ASSERT_TRUE(lower.Ok()) << lower.Error;
    EXPECT_FALSE(lower.Header.bColor);
    EXPECT_EQ(lower.Cloud.Fvf, VertexFormat::Position);
}

// Columns follow FIELDS and COUNT, not a fixed order.
TEST(PcdReader, TakesColumnsByTheirPlaceInFields) {
    struct Case {
        const char* fields;
        const char* extra;
        const char* line;
    } const cases[] = {
        {"rgb z y x", "", "4210752 3 2 1"},
        {"label x y z rgb", "COUNT 3 1 1 1 1\n", "9 9 9 1 2 3 4210752"},
        {"x descriptor y z rgb", "COUNT 1 4 1 1 1\n", "1 8 8 8 8 2 3 4210752"},
        // No x, y and z named: the first three columns.
        {"a b c rgb", "", "1 2 3 4210752"},
        {"x y", "", "1 2 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const PCD_READ_RESULT result = VYR_ParsePCD(Header(c.fields, 1, c.extra) + c.line + "\n");
        ASSERT_TRUE(result.Ok()) << result.Error;
        const std::vector<Vertex> v = Vertices(result);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].x, 1.0f);
        EXPECT_EQ(v[0].y, 2.0f);
        EXPECT_EQ(v[0].z, 3.0f);
        if (result.Cloud.Fvf == VertexFormat::PositionColor) {
            EXPECT_EQ(v[0].rgba, (std::array<uint8_t, 4>{0x40, 0x40, 0x40, 0}));
        }
    }
}

TEST(PcdReader, AcceptsCrlfTabsLongLinesAndEveryWayOfWritingANumber) {
    // A line far beyond any fixed buffer, with the point's numbers at its end.
    const std::string padding(3000, ' ');
    const std::string longZero = "0." + std::string(400, '0') + "1";
    const std::string text =
        "FIELDS x y z rgb\r\nPOINTS 4\r\nDATA ascii\r\n"
        "1\t2\t3\t4210752\r\n" +
        padding + "+4" + padding +
        "5e0 6 4210752\r\n"
        "1e-50 -1e-50 " +
        longZero +
        " 4210752\r\n"
        "+.5 -0 1E+2 +4210752\r\n";
    const PCD_READ_RESULT result = VYR_ParsePCD(text);
    ASSERT_TRUE(result.Ok()) << result.Error;
    const std::vector<Vertex> v = Vertices(result);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].z, 3.0f);
    EXPECT_EQ(v[0].rgba, (std::array<uint8_t, 4>{0x40, 0x40, 0x40, 0}));
    EXPECT_EQ(v[1].x, 4.0f);
    EXPECT_EQ(v[1].y, 5.0f);
    EXPECT_EQ(v[1].z, 6.0f);
    // Below float's range is zero, not an unreadable number.
    EXPECT_EQ(v[2].x, 0.0f);
    EXPECT_EQ(v[2].y, 0.0f);
    EXPECT_TRUE(std::signbit(v[2].y));
    EXPECT_EQ(v[2].z, 0.0f);
    EXPECT_EQ(v[3].x, 0.5f);
    EXPECT_EQ(v[3].z, 100.0f);
    // "+4210752" is not digits alone: a float, whose bits are those of 4210752.0f.
    EXPECT_EQ(v[3].rgba, (std::array<uint8_t, 4>{0x80, 0x80, 0x80, 0x4A}));
    EXPECT_TRUE(result.Warning.empty()) << result.Warning;
}

// Scans are full of NaN; such a point, or one that can't be read, is dropped and said so.
TEST(PcdReader, DropsPointsWithoutAFinitePosition) {
    const PCD_READ_RESULT result = VYR_ParsePCD(Header("x y z", 9) +
                                                "nan nan nan\n"
                                                "1 2 3\n"
                                                "1 inf 3\n"
                                                "1 2 1e39\n"
                                                "1 2\n"
                                                "1 2 x\n"
                                                "1.5.2 2 3\n"
                                                "++1 2 3\n"
                                                "4 5 6\n");
    ASSERT_TRUE(result.Ok()) << result.Error;
    const std::vector<Vertex> v = Vertices(result);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].x, 1.0f);
    EXPECT_EQ(v[1].x, 4.0f);
    EXPECT_NE(result.Warning.find("7 points"), std::string::npos) << result.Warning;
}

TEST(PcdReader, AShortBodyGivesThePointsItHolds) {
    // Blank lines hold no point and take no place among the POINTS lines.
    const PCD_READ_RESULT result = VYR_ParsePCD(Header("x y z", 5) + "\n1 2 3\n \r\n4 5 6");
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_EQ(result.Cloud.VtxCount, 2u);
    EXPECT_NE(result.Warning.find("2 of the 5"), std::string::npos) << result.Warning;
    EXPECT_EQ(result.Warning.rfind("VYR WarnMsg: ", 0), 0u);

    // Lines beyond POINTS are not read.
    const PCD_READ_RESULT longer = VYR_ParsePCD(Header("x y z", 1) + "1 2 3\n4 5 6\n");
    ASSERT_TRUE(longer.Ok()) << longer.Error;
    EXPECT_EQ(longer.Cloud.VtxCount, 1u);
    EXPECT_TRUE(longer.Warning.empty());
}

TEST(PcdReader, TheBoxHoldsTheKeptPointsOnly) {
    // A dropped point takes no part, and the array fits the two points kept, not the room that
    // the file's size allowed for.
    const PCD_READ_RESULT result =
        VYR_ParsePCD(Header("x y z rgb", 6) + "1 -2 3 0\nnan 50 50 0\n-1 4 0.5 0\n");
    ASSERT_TRUE(result.Ok()) << result.Error;
    const std::vector<Vertex> v = Vertices(result);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(result.Cloud.BoxMax.x, 1.0f);
    EXPECT_EQ(result.Cloud.BoxMax.y, 4.0f);
    EXPECT_EQ(result.Cloud.BoxMax.z, 3.0f);
    EXPECT_EQ(result.Cloud.BoxMin.x, -1.0f);
    EXPECT_EQ(result.Cloud.BoxMin.y, -2.0f);
    EXPECT_EQ(result.Cloud.BoxMin.z, 0.5f);
}

TEST(PcdReader, MemoryIsBoundedByTheFileNotByPoints) {
    const PCD_READ_RESULT result =
        VYR_ParsePCD("FIELDS x y z rgb\nPOINTS 2000000000\nDATA ascii\n1 2 3 0\n");
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_EQ(result.Cloud.VtxCount, 1u);
    EXPECT_LE(result.Cloud.Vertices.size(), 16u);
}

TEST(PcdReader, RefusesFilesWithoutReadablePoints) {
    const std::string good = "1 2 3\n";
    const std::string cases[] = {
        "FIELDS x y z\nPOINTS 1\nDATA binary\n" + good,
        "FIELDS x y z\nPOINTS 1\nDATA binary_compressed\n" + good,
        "FIELDS x y z\nPOINTS 1\n" + good,
        "FIELDS x y z\nDATA ascii\n" + good,
        "FIELDS x y z\nPOINTS 0\nDATA ascii\n" + good,
        "FIELDS x y z\nPOINTS -4\nDATA ascii\n" + good,
        "FIELDS x y z\nPOINTS many\nDATA ascii\n" + good,
        "FIELDS x y z\nPOINTS 2\nDATA ascii\nnan 1 2\n1 2\n",
        "FIELDS x y z\nPOINTS 2\nDATA ascii\n",
        "",
        std::string("\0\0\0\0", 4),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const PCD_READ_RESULT result = VYR_ParsePCD(text);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.Error.rfind("VYR ErrMsg: CVYR->LoadPCDFile() => ", 0), 0u);
        EXPECT_EQ(result.Cloud.VtxCount, 0u);
        EXPECT_TRUE(result.Cloud.Vertices.empty());
    }
}

TEST(PcdReader, ReadsASmallFile) {
    const test::ScratchFolder folder;
    const auto path = folder.Write("cloud.pcd", Header("x y z rgb", 2) +
                                                    "1 2 3 4210752\n"
                                                    "4 5 6 1.17952561e-38\n");
    const PCD_READ_RESULT result = vyr::VYR_ReadPCDFile(path.string());
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_EQ(result.Header.PointCount, 2);
    EXPECT_EQ(result.Header.Width, 2);
    const std::vector<Vertex> v = Vertices(result);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].rgba, (std::array<uint8_t, 4>{0x80, 0x70, 0x60, 0}));

    const PCD_READ_RESULT missing = vyr::VYR_ReadPCDFile((folder / "none.pcd").string());
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error.find("could not open"), std::string::npos);
    const PCD_READ_RESULT empty = vyr::VYR_ReadPCDFile(folder.Write("empty.pcd", "").string());
    EXPECT_FALSE(empty.Ok());
}

TEST(PcdReader, ReadsAFileInPiecesWhateverWhereItsLinesBreak) {
    // Three and a half pieces of points, so that lines straddle the pieces' ends, with a
    // comment-like line of two pieces in the header, a point line of two pieces in the body
    // and no line break after the last point.
    constexpr int kPoints = 160'000;
    std::string text = Header("x y z rgb", kPoints, "# " + std::string(2 << 20, 'c') + "\n");
    for (int i = 0; i < kPoints; ++i) {
        text += std::to_string(i) + " " + std::to_string(i % 977) + ".25 -" +
                std::to_string(i % 13) + " " + std::to_string(i % 4096);
        if (i == 70'000) text += std::string(2 << 20, ' ') + "9 9 9";
        if (i + 1 < kPoints) text += i % 5 == 0 ? "\r\n" : "\n";
    }
    const test::ScratchFolder folder;
    for (const PCD_READ_RESULT& result :
         {vyr::VYR_ReadPCDFile(folder.Write("big.pcd", text).string()), VYR_ParsePCD(text)}) {
        ASSERT_TRUE(result.Ok()) << result.Error;
        EXPECT_TRUE(result.Warning.empty()) << result.Warning;
        const std::vector<Vertex> v = Vertices(result);
        ASSERT_EQ(v.size(), static_cast<size_t>(kPoints));
        bool same = true;
        for (int i = 0; i < kPoints && same; ++i) {
            const Vertex& p = v[static_cast<size_t>(i)];
            same = p.x == static_cast<float>(i) && p.y == static_cast<float>(i % 977) + 0.25f &&
                   p.z == -static_cast<float>(i % 13) &&
                   p.rgba == std::array<uint8_t, 4>{0, static_cast<uint8_t>((i % 4096) >> 8),
                                                    static_cast<uint8_t>(i % 256), 0};
            EXPECT_TRUE(same) << i;
        }
        EXPECT_EQ(result.Cloud.BoxMax.x, static_cast<float>(kPoints - 1));
    }
}

// A blocking open of the pipe would wait for a writer for ever; a folder once read as an endless
// file and ended in "out of memory!".
TEST(PcdReader, RefusesAPipeOrAFolderAtOnceAndSaysWhich) {
    const test::ScratchFolder folder;
    const std::string pipe = (folder / "pipe.pcd").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string inner = (folder / "inner.pcd").string();
    std::filesystem::create_directory(inner);
    const std::pair<std::string, std::string> cases[] = {
        {pipe, "could not open " + pipe + ": it is not a regular file!"},
        {inner, "could not open " + inner + ": it is a folder!"},
    };
    for (const auto& [path, reason] : cases) {
        const PCD_READ_RESULT result = vyr::VYR_ReadPCDFile(path);
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.Error.find(reason), std::string::npos) << result.Error;
        EXPECT_EQ(result.Error.find("memory"), std::string::npos) << result.Error;
    }
}

TEST(PcdReader, PrintsTheHeaderItFound) {
    const PCD_READ_RESULT result =
        VYR_ParsePCD(Header("x y z rgb normal_x normal_y normal_z", 1) + "1 2 3 0 0 0 1\n");
    testing::internal::CaptureStdout();
    vyr::VYR_PrintPCDHeader(result.Header);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Has color.\nHas normal.\nWidth = 1\nHeight = 1\nVtxCount = 1\n"
              "data type is ascii.\n");
}

}  // namespace
