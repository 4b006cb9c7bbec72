// Reads the input as a record list of a sample class with plain fields of several widths, a
// bool, a text, a counted array and nested lists, beside tags it does not know. A list that reads
// is written again; the written form must read back and write the same bytes once more, and a
// file must read exactly as memory does.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "vyr/io/reader.h"
#include "vyr/io/records.h"
#include "vyr/io/writer.h"
#include "vyr/math/vector_types.h"

namespace {

using vyr::io::Reader;
using vyr::io::RecordFields;
using vyr::io::RecordResult;
using vyr::io::RecordWriter;
using vyr::io::Writer;

// Tag 200 lies beyond the table's index and is found by search.
enum class Tag : int32_t {
    Count = 1,
    Visible = 2,
    Scale = 3,
    Position = 4,
    Flags = 5,
    Name = 6,
    Values = 7,
    Child = 8,
    Wide = 200,
};

// Deeper children are refused, as every reader bounds its nesting.
constexpr int kMaxDepth = 4;

struct Sample {
    int32_t count = 0;
    bool visible = false;
    float scale = 1.0f;
    vyr::D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    uint8_t flags = 0;
    int64_t wide = 0;
    std::string name;
    std::vector<int32_t> values;
    std::vector<Sample> children;

    template <class Records>
    void DescribeRecords(Records& records) {
        records.Field(Tag::Count, count);
        records.Field(Tag::Visible, visible);
        records.Field(Tag::Scale, scale);
        records.Field(Tag::Position, position);
        records.Field(Tag::Flags, flags);
        records.Field(Tag::Wide, wide);
    }

    bool Load(Reader& in, int depth) {
        RecordFields<Tag> fields;
        DescribeRecords(fields);
        return vyr::io::ReadRecordList<Tag>(in, [&](Tag tag, int32_t /*size*/) {
            if (const RecordResult read = fields.Read(in, tag); read != RecordResult::Unknown)
                return read;
            switch (tag) {
                case Tag::Name:
                    return in.ReadPrefixedText<uint16_t>(name) ? RecordResult::Read
                                                               : RecordResult::Failed;
                case Tag::Values: {
                    uint32_t n = 0;
                    return in.ReadCount(n, sizeof(int32_t)) && in.ReadArray(values, n)
                               ? RecordResult::Read
                               : RecordResult::Failed;
                }
                case Tag::Child: {
                    if (depth >= kMaxDepth) return RecordResult::Failed;
                    Sample child;
                    if (!child.Load(in, depth + 1)) return RecordResult::Failed;
                    children.push_back(std::move(child));
                    return RecordResult::Read;
                }
                default: return RecordResult::Unknown;
            }
        });
    }

    void Save(Writer& out) {
        RecordWriter<Tag> records(out);
        DescribeRecords(records);
        auto open = records.Begin(Tag::Name);
        out.Write(static_cast<uint16_t>(name.size()));
        out.WriteText(name);
        records.End(open);
        open = records.Begin(Tag::Values);
        out.Write(static_cast<uint32_t>(values.size()));
        for (const int32_t value : values) out.Write(value);
        records.End(open);
        for (Sample& child : children) {
            open = records.Begin(Tag::Child);
            child.Save(out);
            records.End(open);
        }
        records.EndList();
    }
};

std::vector<uint8_t> Saved(Sample& sample) {
    std::vector<uint8_t> bytes;
    Writer writer(bytes);
    sample.Save(writer);
    FUZZ_CHECK(writer.Ok());
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    Sample sample;
    Reader reader(input);
    const bool loaded = sample.Load(reader, 0);
    // A reader never consumes more than it holds, and a failed one holds nothing more.
    FUZZ_CHECK(reader.Position() <= size);
    FUZZ_CHECK(loaded != reader.Failed());
    if (loaded) FUZZ_CHECK(reader.Position() + reader.Remaining() == size);

    // A file reads as the same bytes in memory do, and the reader leaves it after what it used.
    if (size != 0) {
        std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (file != nullptr) {
            Sample fromFile;
            bool fileLoaded = false;
            uint64_t position = 0;
            {
                Reader fileReader(file);
                fileLoaded = fromFile.Load(fileReader, 0);
                position = fileReader.Position();
            }
            FUZZ_CHECK(fileLoaded == loaded);
            if (loaded) {
                FUZZ_CHECK(position == reader.Position());
                FUZZ_CHECK(static_cast<uint64_t>(ftello(file)) == position);
                FUZZ_CHECK(Saved(fromFile) == Saved(sample));
            }
            std::fclose(file);
        }
    }
    if (!loaded) return 0;

    // What was read writes a list that reads back to itself.
    const std::vector<uint8_t> first = Saved(sample);
    Sample again;
    Reader back(first);
    FUZZ_CHECK(again.Load(back, 0));
    FUZZ_CHECK(back.Remaining() == 0);
    FUZZ_CHECK(Saved(again) == first);
    return 0;
}
