#pragma once

// Record lists: {int32 tag, int32 size, size bytes of payload} records ended by the record
// {0, 0}, which has no payload.
//
// A class says its plain records once, for both directions:
//
//     template <class Records>
//     void CVYRSwitch::DescribeRecords(Records& records) {
//         records.Field(Tag::ActiveChild, m_FrameIdx);
//         records.Field(Tag::Parameter, m_fSwitchParam);
//     }
//
// Saving hands it a RecordWriter, which writes each field as a record in that order. Loading
// hands it a RecordFields table once, then reads the list with ReadRecordList and asks the table
// for each record; records that are not plain fields (names, lists, counted sections) are read by
// the class's own handler. `Records::kWriting` tells the two apart where a class must.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/util/log.h"

namespace vyr::io {

// Tags are enumerations with their stored values, one per record list, or plain int32.
template <class Tag>
concept RecordTag =
    (std::is_enum_v<Tag> && sizeof(Tag) == sizeof(int32_t)) || std::is_same_v<Tag, int32_t>;

template <RecordTag Tag>
constexpr int32_t StoredTag(Tag tag) {
    return static_cast<int32_t>(tag);
}

// A value that Field() can carry: a raw value or a bool.
template <class T>
concept FieldValue = RawValue<T> || std::is_same_v < std::remove_cv_t<T>,
bool > ;

enum class RecordResult {
    Read,     // the handler read the payload
    Unknown,  // not a tag the handler knows: skipped by its size
    Failed,   // the payload was refused or could not be read: the load ends
};

// Reads one record list up to and including its end record. For every other record it calls
// onRecord(Tag tag, int32_t size) -> RecordResult. A known tag is read by its own payload size,
// whatever the size field says (some writers store 0 there); only unknown tags are skipped by it.
// False when a head or payload cannot be read, a skipped size is negative or longer than what
// remains, or the handler fails. Every record consumes at least its 8-byte head, so a damaged
// stream ends the loop.
template <RecordTag Tag, class OnRecord>
bool ReadRecordList(Reader& reader, OnRecord&& onRecord) {
    for (;;) {
        int32_t tag = 0;
        int32_t size = 0;
        if (!reader.Read(tag) || !reader.Read(size)) return false;
        if (tag == 0) return true;
        switch (onRecord(static_cast<Tag>(tag), size)) {
            case RecordResult::Read: break;
            case RecordResult::Unknown:
                if (size < 0 || !reader.Skip(static_cast<size_t>(size))) return reader.Fail();
                break;
            case RecordResult::Failed: return reader.Fail();
        }
        if (reader.Failed()) return false;
    }
}

// The reading side of DescribeRecords: a table from tag to member, filled once per object.
template <RecordTag Tag>
class RecordFields {
public:
    static constexpr bool kReading = true;
    static constexpr bool kWriting = false;

    template <FieldValue T>
    void Field(Tag tag, T& member) {
        VYR_ASSERT(m_Count < m_Entries.size());
        const int32_t stored = StoredTag(tag);
        if (stored >= 0 && stored < static_cast<int32_t>(m_Index.size()) && m_Index[stored] == 0)
            m_Index[stored] = static_cast<uint8_t>(m_Count + 1);
        m_Entries[m_Count++] = {stored, &member, static_cast<uint32_t>(sizeof(T)),
                                std::is_same_v<T, bool>};
    }

    // Reads the payload of a tag the table holds by the member's own size; Unknown for any other.
    RecordResult Read(Reader& reader, Tag tag) const {
        const Entry* entry = Find(StoredTag(tag));
        if (entry == nullptr) return RecordResult::Unknown;
        const bool ok = entry->isBool ? reader.Read(*static_cast<bool*>(entry->member))
                                      : reader.Read(entry->member, entry->size);
        return ok ? RecordResult::Read : RecordResult::Failed;
    }

    bool Holds(Tag tag) const { return Find(StoredTag(tag)) != nullptr; }

private:
    struct Entry {
        int32_t tag = 0;
        void* member = nullptr;
        uint32_t size = 0;
        bool isBool = false;
    };
    // The first entry of a tag; small tags through the index.
    const Entry* Find(int32_t stored) const {
        if (stored >= 0 && stored < static_cast<int32_t>(m_Index.size())) {
            return m_Index[stored] != 0 ? &m_Entries[m_Index[stored] - 1] : nullptr;
        }
        for (size_t i = 0; i < m_Count; ++i) {
            if (m_Entries[i].tag == stored) return &m_Entries[i];
        }
        return nullptr;
    }

    // The largest record list (the node's) has 59 records.
    std::array<Entry, 80> m_Entries{};
    std::array<uint8_t, 128> m_Index{};  // entry + 1 by tag, 0 for none
    size_t m_Count = 0;
};

// The writing side: each call writes one record at once, so the calls give the stored order.
template <RecordTag Tag>
class RecordWriter {
public:
    static constexpr bool kReading = false;
    static constexpr bool kWriting = true;

    explicit RecordWriter(Writer& writer) : m_Writer(writer) {}

    template <FieldValue T>
    void Field(Tag tag, const T& value) {
        Head(tag, sizeof(T));
        m_Writer.Write(value);
    }

    void Bytes(Tag tag, const void* data, size_t length) {
        Head(tag, length);
        m_Writer.Write(data, length);
    }
    void Text(Tag tag, std::string_view text) { Bytes(tag, text.data(), text.size()); }

    // A record whose size is known only after its payload: Begin writes the head with size 0,
    // the caller writes the payload through Out(), End stores the size.
    struct Open {
        uint64_t sizePosition = 0;
    };
    Open Begin(Tag tag) {
        m_Writer.Write(StoredTag(tag));
        const Open open{m_Writer.Position()};
        m_Writer.Write(int32_t{0});
        return open;
    }
    void End(Open open) {
        const uint64_t size = m_Writer.Position() - open.sizePosition - sizeof(int32_t);
        if (size > static_cast<uint64_t>(INT32_MAX)) {
            m_Writer.Fail();
            return;
        }
        m_Writer.PatchInt32(open.sizePosition, static_cast<int32_t>(size));
    }

    // The end record {0, 0}.
    void EndList() {
        m_Writer.Write(int32_t{0});
        m_Writer.Write(int32_t{0});
    }

    Writer& Out() { return m_Writer; }
    bool Ok() const { return m_Writer.Ok(); }

private:
    void Head(Tag tag, size_t size) {
        if (size > static_cast<size_t>(INT32_MAX)) {
            m_Writer.Fail();
            return;
        }
        m_Writer.Write(StoredTag(tag));
        m_Writer.Write(static_cast<int32_t>(size));
    }

    Writer& m_Writer;
};

}  // namespace vyr::io
