/*
 * Drives Reader over its two sources, a byte vector in memory and a stdio file. The memory tests
 * lay out bytes by hand and pull typed values, counts, arrays and texts from them in stored order,
 * then check what a failed read does to the stream and to the caller's variable. The file tests
 * check that reading starts where the file stands, that reads across read-ahead blocks return the
 * right bytes, and where the file stands afterwards. Reads are sequential, so each check depends
 * on the ones before it having consumed their bytes.
 */
#include "vyr/io/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vyr::io::Reader;

TEST(Reader, ReadsLittleEndianValuesAndNormalisesBools) {
    // Four bytes for the word, four for the float 1.0 (0x3F800000, low byte first), then one byte
    // for each of the four flags.
    const std::vector<uint8_t> bytes = {0x78, 0x56, 0x34, 0x12, 0x00, 0x00,
                                        0x80, 0x3F, 0x00, 0x01, 0x02, 0xFF};
    Reader reader(bytes);
    uint32_t word = 0;
    float value = 0;
    ASSERT_TRUE(reader.Read(word));
    ASSERT_TRUE(reader.Read(value));
    EXPECT_EQ(word, 0x12345678u);
    EXPECT_EQ(value, 1.0f);

    // Each flag starts as the opposite of what its stored byte must give, so a read that writes
    // nothing is noticed.
    std::array<bool, 4> flags{true, false, false, false};
    for (bool& flag : flags) ASSERT_TRUE(reader.Read(flag));
    // Every stored byte becomes a proper bool, whose own byte is 0 or 1.
    for (size_t i = 0; i < flags.size(); ++i) {
        uint8_t raw = 0xAA;
        // The object byte is copied out because comparing the bool itself could hide a stored 2 or
        // 255.
        std::memcpy(&raw, &flags[i], 1);
        EXPECT_EQ(raw, i == 0 ? 0 : 1) << "byte " << i;
    }
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(reader.Position(), bytes.size());
}

TEST(Reader, AShortReadFailsForGoodAndStillCountsItsLength) {
    const std::vector<uint8_t> bytes = {1, 2, 3};
    Reader reader(bytes);
    int32_t counter = 0;
    reader.CountInto(&counter);
    // Eight bytes are wanted and three exist, so the read fails, yet the counter moves by 8 and
    // not by 3.
    uint64_t wide = 0;
    EXPECT_FALSE(reader.Read(wide));
    EXPECT_EQ(counter, 8);  // the load progress counts what was asked for
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.Remaining(), 0u);
    uint8_t byte = 0;
    // Three bytes were there at the start, enough for this read on its own; it fails because the
    // earlier failure sticks.
    EXPECT_FALSE(reader.Read(byte)) << "a failed stream stays failed";
    EXPECT_EQ(byte, 0);
}

TEST(Reader, RefusesCountsThatCannotFitBeforeAllocating) {
    struct Case {
        std::vector<uint8_t> bytes;
        size_t elementSize;
        bool accepted;
    };
    // A count is accepted when count times element size fits in the bytes after the four of the
    // count itself: 2 * 4 = 8 fits in 8, 3 * 4 = 12 does not.
    const Case cases[] = {
        {{2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 4, true},   // two int32 follow
        {{3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 4, false},  // a third one is missing
        {{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}, 1, false},  // 2 GiB announced
        {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, 1, false},  // negative
        {{0, 0, 0, 0}, 28, true},                          // empty list
    };
    for (const Case& c : cases) {
        Reader reader(c.bytes);
        int32_t count = 0;
        EXPECT_EQ(reader.ReadCount(count, c.elementSize), c.accepted)
            << "count bytes " << int{c.bytes[0]} << " " << int{c.bytes[3]};
    }
    // Unsigned counts take the same bound.
    const std::vector<uint8_t> big = {0xFF, 0xFF, 0xFF, 0xFF, 0};
    Reader reader(big);
    uint32_t count = 0;
    EXPECT_FALSE(reader.ReadCount(count, 16));

    // The vector starts with one element, so both a resize and an overwritten value would show.
    // Two floats need 8 bytes and the reader has 4.
    std::vector<float> values = {7.0f};
    Reader arrays(std::vector<uint8_t>{0, 0, 0x80, 0x3F});
    EXPECT_FALSE(arrays.ReadArray(values, 2));
    EXPECT_EQ(values, std::vector<float>{7.0f}) << "a failed read leaves the array as it was";
}

TEST(Reader, TextsStopAtTheirFirstZeroByte) {
    // The first text is a field of fixed length 6: the name ends at the zero, but the 'x' behind
    // it is consumed too. Otherwise the 16-bit prefix 4, 0 would be read from the wrong place.
    const std::vector<uint8_t> bytes = {'l', 'a', 'm', 'p', 0, 'x', 4, 0, 'j', 'a', 'd', 'e'};
    Reader reader(bytes);
    std::string name;
    std::string file;
    ASSERT_TRUE(reader.ReadText(name, 6));
    ASSERT_TRUE(reader.ReadPrefixedText<uint16_t>(file));
    EXPECT_EQ(name, "lamp");
    EXPECT_EQ(file, "jade");

    // The prefix announces 9 characters and 2 follow.
    const std::vector<uint8_t> cut = {9, 0, 'a', 'b'};
    Reader shortText(cut);
    file = "kept";
    EXPECT_FALSE(shortText.ReadPrefixedText<uint16_t>(file));
    EXPECT_EQ(file, "kept");
}

TEST(Reader, ReadsAFileFromItsPositionToItsEnd) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const uint8_t bytes[] = {0xEE, 0xEE, 5, 0, 0, 0, 0xAB};
    std::fwrite(bytes, 1, sizeof bytes, file);
    // The two 0xEE bytes lie before the start, so 7 - 2 = 5 bytes count as remaining.
    std::fseek(file, 2, SEEK_SET);

    Reader reader(file);
    EXPECT_EQ(reader.Remaining(), 5u);
    int32_t value = 0;
    ASSERT_TRUE(reader.Read(value));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(reader.Skip(1));
    EXPECT_FALSE(reader.Skip(1)) << "skipping past the end fails";
    std::fclose(file);
}

TEST(Reader, ReadsLargeFilesAheadAndLeavesThemAfterWhatItConsumed) {
    // A byte pattern over several read-ahead blocks: the value of byte i is i * 7 mod 251.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> bytes(300000);
    // The pattern repeats every 251 bytes, which does not divide a block size that is a power of
    // two, so bytes taken from the wrong block differ from those expected.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 % 251);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fseek(file, 10, SEEK_SET);
    {
        // The reader lives in its own scope because the file position is checked after it is
        // destroyed.
        Reader reader(file);
        std::vector<uint8_t> got;
        // Offset in the file of the next unread byte. It must be moved by hand after each Skip, as
        // expectAt moves it for its own reads alone.
        size_t at = 10;
        const auto expectAt = [&](size_t length) {
            // A failed ASSERT leaves this lambda, not the whole test.
            ASSERT_TRUE(reader.ReadBytes(got, length)) << at;
            EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + static_cast<long>(at)))
                << at;
            at += length;
        };
        expectAt(3);
        // 20000 * 4 = 80000 bytes is more than a 64 KiB block, and the 3 bytes read before put the
        // 4-byte reads out of step with the block's end, so one of them straddles it.
        for (int i = 0; i < 20000; ++i) expectAt(4);  // across the first block's end
        ASSERT_TRUE(reader.Skip(100000));             // out of the read-ahead
        at += 100000;
        expectAt(70000);  // straight into the caller's memory
        ASSERT_TRUE(reader.Skip(5));
        at += 5;
        expectAt(1);
        // Position counts from where the reader started, so the 10 bytes in front are taken off.
        EXPECT_EQ(reader.Position(), at - 10);
        EXPECT_EQ(reader.Remaining(), bytes.size() - at);
    }
    // The sum is 250019, well short of 300000: the file must stand after the consumed bytes and
    // not after those read ahead.
    EXPECT_EQ(std::ftell(file), 10 + 3 + 80000 + 100000 + 70000 + 5 + 1);
    std::fclose(file);
}

TEST(Reader, AReadThatEndsExactlyAtTheEndOfTheFileSucceeds) {
    // One read-ahead block and 4 bytes: the last read takes 4 bytes of the block and the 4 of
    // the file that follow it.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::vector<uint8_t> bytes(64 * 1024 + 4, 3);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    Reader reader(file);
    int32_t word = 0;
    // 16383 * 4 = 65532 bytes, which leaves 8 of the 65540.
    for (int i = 0; i < 16383; ++i) ASSERT_TRUE(reader.Read(word));
    uint64_t last = 0;
    EXPECT_TRUE(reader.Read(last));
    EXPECT_EQ(last, 0x0303030303030303u);
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_FALSE(reader.Read(word));
    std::fclose(file);
}

}  // namespace
