/*
 * Checks the record list format in both directions: each record is an int32 tag, an int32 payload
 * size and the payload, and a head of two zeros ends the list. Sample stands for a class that is
 * stored this way; its DescribeRecords serves both Save, through RecordWriter, and Load, through
 * RecordFields and ReadRecordList. Bytes builds lists without the writer, so an error shared by
 * writer and reader cannot cancel out. The last test covers sizes that are filled in after the
 * payload, which needs a file that can be written at an earlier position.
 */
#include "vyr/io/records.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using vyr::io::Reader;
using vyr::io::RecordFields;
using vyr::io::RecordResult;
using vyr::io::RecordWriter;
using vyr::io::Writer;

// Bytes put together by hand, in stored order.
struct Bytes {
    std::vector<uint8_t> data;

    // The value goes in as it lies in memory, which gives little-endian data on a little-endian
    // machine.
    Bytes& I32(int32_t value) { return Raw(&value, 4); }
    Bytes& F32(float value) { return Raw(&value, 4); }
    Bytes& U8(uint8_t value) { return Raw(&value, 1); }
    Bytes& Text(const char* text) { return Raw(text, std::strlen(text)); }
    // A record head is 8 bytes: the tag, then the payload size, which does not count the head.
    Bytes& Head(int32_t tag, int32_t size) { return I32(tag).I32(size); }
    Bytes& Raw(const void* bytes, size_t length) {
        const size_t at = data.size();
        data.resize(at + length);
        // The target address is taken after the resize, since growing the vector may move its
        // storage. Returning the object lets calls be chained in stored order.
        std::memcpy(data.data() + at, bytes, length);
        return *this;
    }
};

// Three 4-byte members without padding, so the struct is stored as one payload of 12 bytes in
// member order.
struct Block {
    float a = 0;
    float b = 0;
    int32_t c = 0;
};

// The value 0 is not used here because that tag ends a list.
enum class Tag : int32_t { Count = 1, Visible = 2, Block = 3, Name = 4, Scale = 5 };

// A class with plain records and one that is not (the name), as the node types have.
struct Sample {
    int32_t count = 0;
    bool visible = false;
    Block block;
    std::string name;
    float scale = 1.0f;

    // Both RecordWriter and RecordFields offer Field(tag, member). With the writer a call stores
    // the member at once, so the order here is the stored order; with RecordFields it ties the tag
    // to the member for a later Read. A plain member added here is thus both saved and loaded.
    template <class Records>
    void DescribeRecords(Records& records) {
        records.Field(Tag::Count, count);
        records.Field(Tag::Visible, visible);
        records.Field(Tag::Block, block);
    }

    // The name goes through Text because its payload length varies. EndList must come last, as a
    // list without an end record fails to load.
    void Save(Writer& out) {
        RecordWriter<Tag> records(out);
        DescribeRecords(records);
        records.Text(Tag::Name, name);
        records.Field(Tag::Scale, scale);
        records.EndList();
    }

    bool Load(Reader& in) {
        // The fields are described before the list is read, because the callback looks up each tag
        // in them.
        RecordFields<Tag> fields;
        DescribeRecords(fields);
        // The callback runs for each record after its head is read. Read means the payload was
        // consumed, Unknown has the list reader skip it by its size, and Failed ends the load with
        // false.
        return vyr::io::ReadRecordList<Tag>(in, [&](Tag tag, int32_t size) {
            // Plain fields are tried first. Failed is returned from here as well as Read; just an
            // unknown tag goes on to the switch.
            if (const RecordResult read = fields.Read(in, tag); read != RecordResult::Unknown)
                return read;
            switch (tag) {
                case Tag::Name:
                    // The text has no other length than the record's size, so that size is used
                    // here, while the scale is read by the size of its type.
                    return in.ReadText(name, static_cast<size_t>(size)) ? RecordResult::Read
                                                                        : RecordResult::Failed;
                case Tag::Scale:
                    // A value the class refuses ends the load.
                    if (!in.Read(scale) || scale <= 0) return RecordResult::Failed;
                    return RecordResult::Read;
                default: return RecordResult::Unknown;
            }
        });
    }
};

TEST(Records, WritesFieldsInTheirOrderAsHandBuiltBytes) {
    Sample sample;
    sample.count = 7;
    sample.visible = true;
    sample.block = {1.0f, -2.0f, 3};
    sample.name = "jade";
    sample.scale = 0.5f;
    std::vector<uint8_t> out;
    Writer writer(out);
    sample.Save(writer);
    ASSERT_TRUE(writer.Ok());

    // Six heads of 8 bytes and payloads of 4, 1, 12, 4 and 4 bytes make 73 bytes.
    const Bytes expected = Bytes()
                               .Head(1, 4)
                               .I32(7)
                               .Head(2, 1)
                               .U8(1)
                               .Head(3, 12)
                               .F32(1.0f)
                               .F32(-2.0f)
                               .I32(3)
                               .Head(4, 4)
                               .Text("jade")
                               .Head(5, 4)
                               .F32(0.5f)
                               .Head(0, 0);
    EXPECT_EQ(out, expected.data);
}

TEST(Records, KnownTagsAreReadByTheirOwnSizeAndUnknownOnesSkipped) {
    // Tag 2 carries 0 in its size field although its byte follows, as some writers store it;
    // tag 99 is unknown and skipped by its size; tags may come in any order.
    const Bytes bytes = Bytes()
                            .Head(99, 10)
                            .Raw("0123456789", 10)
                            .Head(2, 0)
                            .U8(5)
                            .Head(3, 12)
                            .F32(4.0f)
                            .F32(5.0f)
                            .I32(6)
                            .Head(1, 4)
                            .I32(-3)
                            .Head(0, 0)
                            .I32(0x55);  // what follows the list stays unread
    // The list has no name or scale record, so those members keep their defaults. The stored byte
    // 5 must become true in visible.
    Sample sample;
    Reader reader(bytes.data);
    ASSERT_TRUE(sample.Load(reader));
    EXPECT_EQ(sample.count, -3);
    EXPECT_TRUE(sample.visible);
    EXPECT_EQ(sample.block.b, 5.0f);
    EXPECT_EQ(sample.block.c, 6);
    // The four bytes of 0x55 belong to whatever is stored after the list, so the load must stop
    // right behind the end record.
    EXPECT_EQ(reader.Remaining(), 4u);
}

TEST(Records, DamagedListsEndTheLoadWithFalse) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each list breaks one rule. The cut head has the end tag 0 but no size, which is not enough
    // to end a list. Size 100 has 12 bytes behind it. Size -8, if followed, would step back over
    // the record's own head and read it again without end.
    const Case cases[] = {
        {"no end record", Bytes().Head(1, 4).I32(1)},
        {"a head cut short", Bytes().Head(1, 4).I32(1).I32(0)},
        {"a payload cut short", Bytes().Head(3, 12).F32(1.0f)},
        {"an unknown size past the end", Bytes().Head(42, 100).I32(0).Head(0, 0)},
        {"a negative unknown size", Bytes().Head(42, -8).Head(0, 0)},
        {"a name longer than the file", Bytes().Head(4, 1000).Text("ab").Head(0, 0)},
        {"a value the class refuses", Bytes().Head(5, 4).F32(-1.0f).Head(0, 0)},
    };
    for (const Case& c : cases) {
        // A fresh sample for each case keeps values of one failed load out of the next.
        Sample sample;
        Reader reader(c.bytes.data);
        EXPECT_FALSE(sample.Load(reader)) << c.what;
    }
}

TEST(Records, SizesKnownAfterThePayloadArePatchedInAFile) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("HEAD", file);  // the writer starts where the file stands
    {
        Writer writer(file);
        RecordWriter<int32_t> records(writer);
        // Begin writes a head whose size is not yet known and returns what End needs to fill it
        // in. The payload here is 4 bytes for the number and 3 for the text, so End stores 7.
        const auto open = records.Begin(49);
        writer.Write(int32_t{2});
        writer.WriteText("abc");
        records.End(open);
        records.Field(7, uint8_t{9});
        records.EndList();
        ASSERT_TRUE(writer.Ok());
        // The four bytes of HEAD are not counted: position 0 is where the writer started. The
        // terms are the first head, its 7 bytes, the second record of 8 + 1 bytes and the end
        // record.
        EXPECT_EQ(writer.Position(), 8u + 7u + 9u + 8u);
    }
    // A stdio stream needs a repositioning call between writing and reading; this one also goes
    // back to the start.
    std::rewind(file);
    // The buffer is larger than the 36 bytes expected, so surplus bytes in the file would show. It
    // is then cut to the number of bytes fread returned.
    std::vector<uint8_t> stored(64);
    stored.resize(std::fread(stored.data(), 1, stored.size(), file));
    std::fclose(file);

    const Bytes expected =
        Bytes().Text("HEAD").Head(49, 7).I32(2).Text("abc").Head(7, 1).U8(9).Head(0, 0);
    EXPECT_EQ(stored, expected.data);

    // Appending files cannot be patched: the size would land at the end.
    std::string path = (std::filesystem::temp_directory_path() / "records-XXXXXX").string();
    // mkstemp replaces the X characters in place, so it needs the string's own writable buffer. It
    // also creates the file; the descriptor is closed because the test opens the path again in
    // append mode.
    const int descriptor = mkstemp(path.data());
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    // In append mode each write goes to the end of the file, whatever position was set before.
    std::FILE* appending = std::fopen(path.c_str(), "ab");
    ASSERT_NE(appending, nullptr);
    Writer writer(appending);
    RecordWriter<int32_t> records(writer);
    // Even an empty record needs its size patched by End, so this is enough to make the writer
    // report failure.
    records.End(records.Begin(9));
    EXPECT_FALSE(writer.Ok());
    std::fclose(appending);
    std::remove(path.c_str());
}

}  // namespace
