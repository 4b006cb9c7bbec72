/*
 * Loads a document in two stages: LoadKWB opens it and has the loader read the scene graph, then
 * LoadFullKWB reads the design records from where the loader stopped, closes the file and reports
 * the tour's anchors. ReadDesignStream finds each record and LoadRecord dispatches it; most
 * records are token lists, which ReadTokenList walks against a table of ids and field kinds while
 * ReadField consumes the payloads and enters nested lists. The format version is kept in a member
 * and decides the layout of records that come after it, so stream order matters. A failed read
 * makes the loops stop, and what was stored before it stays.
 */
#include "Classes/kwb_parser.h"

#include <array>
#include <cstdio>
#include <utility>

#include "vyr/context/context.h"
#include "vyr/io/reader.h"

using vyr::io::Reader;

namespace {

// The stream's marker, which stands before every record type.
constexpr uint32_t kRecordMarker = 1;

// Record types of the design stream, by their stored values.
enum class KWBRecord : uint32_t {
    // Records 1007, 1008, 1009 and 2003 change layout with this value, so it has to come before
    // them in the stream. A new parser starts at version 0, the oldest layout.
    FormatVersion = 2,
    Entity = 1004,
    VyrManager = 1005,
    AnchorManager = 1006,
    Solid = 1007,
    Record1008 = 1008,
    Record1009 = 1009,
    Light = 1010,
    Viewpoint = 1011,
    Record1012 = 1012,
    Column = 1013,
    Beam = 1014,
    SolidList = 1018,
    Group = 1019,
    View2D = 1020,
    PathLight = 1022,
    Wall = 1024,
    ProjectInformation = 2001,
    BlueprintState = 2002,
    Touring = 2003,
    Version = 2010,
};

// Format versions from which records carry more.
constexpr uint32_t kAnchorTimeAfter = 157;    // a touring anchor ends with its float d
// These limits are compared with a strict "greater than": version 159 still has the old layout of
// record 1007, and 160 is the first with the new one.
constexpr uint32_t kSolidEntityAfter = 159;   // record 1007 holds a solid entity
constexpr uint32_t kTrailingNameAfter = 163;  // records 1008 and 1009 end with a string

// The viewpoint stores its second angle plus this.
constexpr float kViewBOffset = 1.57f;

// Bytes that a token head takes: a group of solid faces needs at least three.
constexpr size_t kHeadSize = 8;

// A string with its 4-byte length word, as entity fields 10 to 13 and 15 count it. Everywhere
// else, the anchors among them, a string counts its length alone.
uint64_t LongStringSize(const std::string& text) {
    // "abc" counts as 7 here and as 3 in a plain String field, though both take 7 bytes from the
    // stream.
    return sizeof(uint32_t) + uint64_t{text.size()};
}

}  // namespace

// The kind tells ReadField how many bytes to consume and which total to compare with the size in
// the token's head. A mismatch only prints a warning: reading goes on after the bytes consumed,
// not after the size announced.
enum class CKWBParser::Field : uint8_t {
    Uint32,          // 4 bytes
    Uint32x5,        // five uint32, not compared with the size
    Bytes24,         // a 24-byte item
    Byte,            // 1 byte
    String,          // counted by its length alone
    LongString,      // counted with its 4-byte length word
    Uint32List,      // uint32 n, then n uint32
    Uint32PairList,  // uint32 n, then 2n uint32
    PointList,       // uint32 n, then n V3
    Entity,          // nested lists, not compared with the size
    SolidEntity,
    SolidFaces,     // the faces of a solid entity
    SolidIfNewer,   // a solid entity in newer formats, skipped whole in older ones
    AnchorEntry,    // an anchor-manager entry
    AnchorCount,    // the count of a touring record
    TouringAnchor,  // one anchor of a touring record
    VersionValue,   // a kept value of the version record, by the token's id
};

// The lambda keeps the raw context pointer, so the context must outlive every load made through
// this parser.
CKWBParser::CKWBParser(vyr::CVYR* context)
    : CKWBParser(context, [context](std::FILE* file, const std::string& /*path*/) {
          // The header is taken from the open file, so that it is the one that is loaded.
          vyr::VYR_FILE_INFO info;
          // The order matters: a null context stops the chain before it is used, and
          // LoadSceneGraphFile runs only once GetFileInfo has accepted the header.
          return context != nullptr && context->GetFileInfo(file, info, nullptr) &&
                 context->LoadSceneGraphFile(file, false, nullptr, false, true);
      }) {}

// With this constructor the context only serves GetContext; loading goes through the given
// function alone.
CKWBParser::CKWBParser(vyr::CVYR* context, SceneGraphLoader loadSceneGraph)
    : m_pVYR(context), m_LoadSceneGraph(std::move(loadSceneGraph)) {}

// Overwrites `file` without closing what it held, so the caller must not pass in a handle that
// still needs closing.
bool CKWBParser::LoadKWB(std::FILE*& file, const std::string& path) {
    file = std::fopen(path.c_str(), "rb");
    // An empty std::function would throw when called, so it is tested first and counts as a failed
    // load.
    if (file != nullptr && m_LoadSceneGraph && m_LoadSceneGraph(file, path)) return true;
    if (file != nullptr) std::fclose(file);
    file = nullptr;
    std::puts("KWBParser: Load kwb failed!");
    return false;
}

// A null `file` skips the reading and goes straight to the callback, which then gets the anchors
// the parser already holds.
bool CKWBParser::LoadFullKWB(std::FILE*& file, void* context, AnchorCallback callback) {
    if (file != nullptr) {
        {
            // The inner scope destroys the reader before fclose, so it never refers to a closed
            // file.
            Reader reader(file);
            ReadDesignStream(reader);
        }
        std::fclose(file);
        file = nullptr;
    }
    ReportAnchors(context, callback);
    return true;
}

// The bytes are needed only during the call, since the reader over them is a local.
bool CKWBParser::LoadDesignRecords(std::span<const uint8_t> bytes, void* context,
                                   AnchorCallback callback) {
    Reader reader(bytes);
    ReadDesignStream(reader);
    ReportAnchors(context, callback);
    return true;
}

// A null callback is allowed; the anchors can still be fetched with GetTouringAnchors. The
// callback must not start another load on this parser, because a touring record clears the vector
// this loop is walking.
void CKWBParser::ReportAnchors(void* context, AnchorCallback callback) const {
    if (callback == nullptr) return;
    for (const QTAAnchor& anchor : m_TouringAnchors)
        callback(context, anchor.a, anchor.b, anchor.c, anchor.Position, anchor.d);
}

// ---- Primitives ---------------------------------------------------------------------------------

bool CKWBParser::READ_TOKEN(Reader& reader, KWBDTag& tag) {
    return reader.Read(tag.Value);
}

// Takes two words, 8 bytes. If the second cannot be read the first is thrown away too, and the
// default head with id 0 makes ReadTokenList treat the cut as the end of its list.
CKWBParser::TokenHead CKWBParser::Load_Token_10(Reader& reader) {
    TokenHead head;
    if (!reader.Read(head.id) || !reader.Read(head.size)) return {};
    return head;
}

CKWBParser::TokenHead CKWBParser::READ_TOKEN_150(Reader& reader) {
    return Load_Token_10(reader);
}

// ReadCount checks the length against the bytes that remain before the string is allocated, so a
// huge length word cannot ask for huge memory. `out` changes only when the whole string was read.
bool CKWBParser::READ_STRING(Reader& reader, std::string& out) {
    uint32_t length = 0;
    if (!reader.ReadCount(length, 1)) return false;
    std::string text(length, '\0');
    if (!reader.Read(text.data(), length)) return false;
    out = std::move(text);
    return true;
}

void CKWBParser::WarningSizeMismatched(int tokenID) {
    std::printf("KWBParser: size mismatched!(TokenID = %d)\n", tokenID);
}

// The total is 64 bits wide, so a large count times its item size cannot wrap around and match the
// 32-bit size by chance.
void CKWBParser::CheckSize(uint64_t counted, const TokenHead& head) const {
    if (counted != head.size) WarningSizeMismatched(static_cast<int>(head.id));
}

// ---- The stream ---------------------------------------------------------------------------------

void CKWBParser::ReadDesignStream(Reader& reader) {
    // Each round takes marker, type and payload. Record types carry no size, so there is no way to
    // find the next record after an unknown one or after a lost position; in both cases the loop
    // returns.
    for (;;) {
        KWBDTag marker;
        if (!READ_TOKEN(reader, marker) || marker.Value != kRecordMarker) return;
        KWBDTag type;
        // A type of 1 is one more marker.
        do {
            // Repeated markers collapse into one: the words 1, 1, 1004 read as a single Entity
            // record.
            if (!READ_TOKEN(reader, type)) return;
        } while (type.Value == kRecordMarker);
        // LoadRecord returns true even for records cut short, so the reader's own failure state
        // has to be tested as well.
        if (!LoadRecord(reader, type) || reader.Failed()) return;
    }
}

// Casting an unlisted number to the enum is well defined because its underlying type is fixed;
// such a value matches no case and reaches the final return.
bool CKWBParser::LoadRecord(Reader& reader, KWBDTag type) {
    switch (static_cast<KWBRecord>(type.Value)) {
        case KWBRecord::FormatVersion: {
            uint32_t version = 0;
            // Set only after a complete read, so a cut record does not disturb the version in
            // force.
            if (reader.Read(version)) m_FormatVersion = version;
            return true;
        }
        case KWBRecord::Entity: {
            static constexpr TokenField kFields[] = {
                {1, Field::Entity}, {2, Field::Uint32}, {3, Field::Uint32x5}};
            ReadTokenList(reader, kFields);
            return true;
        }
        case KWBRecord::VyrManager: load_vyr_manger(reader); return true;
        case KWBRecord::AnchorManager: load_anchor_manager(reader); return true;
        case KWBRecord::Solid: load_solid_150(reader); return true;
        case KWBRecord::Record1008:
            // This record is no token list but 28 fixed bytes. The string after them must be
            // consumed in newer formats, or its length word would be taken for the next marker.
            reader.Skip(7 * sizeof(uint32_t));
            if (m_FormatVersion > kTrailingNameAfter) {
                std::string name;
                READ_STRING(reader, name);
            }
            return true;
        case KWBRecord::Record1009: {
            uint32_t count = 0;
            // ReadCount is given the item size, which keeps the count, and so the product below,
            // within the bytes that remain.
            if (reader.ReadCount(count, sizeof(uint32_t)))
                reader.Skip(size_t{count} * sizeof(uint32_t));
            if (m_FormatVersion > kTrailingNameAfter) {
                std::string name;
                READ_STRING(reader, name);
            }
            return true;
        }
        case KWBRecord::Light: load_light_150(reader); return true;
        case KWBRecord::Viewpoint: {
            // 44 bytes: a dropped word, the position, the three values, four dropped words.
            uint32_t dropped = 0;
            vyr::D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
            float a = 0.0f;
            float b = 0.0f;
            float c = 0.0f;
            // The reads are not tested one by one; the single check of Failed after the last of
            // them covers the whole record.
            reader.Read(dropped);
            reader.Read(position);
            reader.Read(a);
            reader.Read(b);
            reader.Read(c);
            reader.Skip(4 * sizeof(uint32_t));
            // A viewpoint cut short is not taken.
            if (!reader.Failed()) {
                m_ViewPos = position;
                m_fViewA = a;
                // A stored 2.07 becomes 0.5. The four view members change together or not at all,
                // so a mixed viewpoint never appears.
                m_fViewB = b - kViewBOffset;
                m_fViewC = c;
            }
            return true;
        }
        case KWBRecord::Record1012: reader.Skip(2 * sizeof(uint32_t)); return true;
        case KWBRecord::Column: load_column_150(reader); return true;
        case KWBRecord::Beam: load_beam_150(reader); return true;
        case KWBRecord::SolidList: {
            static constexpr TokenField kFields[] = {{1, Field::SolidEntity}};
            ReadTokenList(reader, kFields);
            return true;
        }
        case KWBRecord::Group: load_group_150(reader); return true;
        case KWBRecord::View2D: load_2dview(reader); return true;
        case KWBRecord::PathLight: load_pathlight_150(reader); return true;
        case KWBRecord::Wall: load_wall3_150(reader); return true;
        case KWBRecord::ProjectInformation: load_project_information(reader); return true;
        case KWBRecord::BlueprintState: load_blueprint_state(reader); return true;
        case KWBRecord::Touring:
            // The last record read.
            load_touring(reader);
            // Returning false ends the stream even when the tour was read without trouble, so
            // records after it are not looked at.
            return false;
        case KWBRecord::Version: CVersionParser_load(reader); return true;
    }
    // Not a record this reader knows: the stream ends.
    return false;
}

// ---- Token lists --------------------------------------------------------------------------------

void CKWBParser::ReadTokenList(Reader& reader, TokenList fields) {
    // Consumes tokens until a head with id 0 or a failure. A listed id is read by the layout of
    // its kind and an unlisted one is passed over by its size, so tokens may be missing, repeated
    // or in any order. The end head is a full 8 bytes; its size is read but not used.
    for (;;) {
        const TokenHead head = READ_TOKEN_150(reader);
        if (head.id == 0) return;
        const TokenField* field = nullptr;
        for (const TokenField& candidate : fields) {
            if (candidate.id == head.id) {
                field = &candidate;
                break;
            }
        }
        if (field != nullptr) {
            ReadField(reader, *field, head);
        } else if (!reader.Skip(head.size)) {
            WarningSizeMismatched(static_cast<int>(head.id));
        }
        if (reader.Failed()) return;
    }
}

// Most kinds are read only to move past them, so the values land in locals; AnchorCount,
// TouringAnchor and VersionValue are the kinds that store something. Sizes are compared only after
// a complete read, so a cut stream does not also report a mismatch.
void CKWBParser::ReadField(Reader& reader, const TokenField& field, const TokenHead& head) {
    uint32_t value = 0;
    uint32_t count = 0;
    std::string text;
    switch (field.kind) {
        case Field::Uint32:
            if (reader.Read(value)) CheckSize(sizeof value, head);
            return;
        case Field::Uint32x5: reader.Skip(5 * sizeof(uint32_t)); return;
        case Field::Bytes24:
            if (reader.Skip(24)) CheckSize(24, head);
            return;
        case Field::Byte:
            if (reader.Skip(1)) CheckSize(1, head);
            return;
        case Field::String:
            if (READ_STRING(reader, text)) CheckSize(text.size(), head);
            return;
        case Field::LongString:
            if (READ_STRING(reader, text)) CheckSize(LongStringSize(text), head);
            return;
        case Field::Uint32List:
            // Three items count as 4 + 3 * 4 = 16 bytes.
            if (reader.ReadCount(count, sizeof(uint32_t)) &&
                reader.Skip(size_t{count} * sizeof(uint32_t)))
                CheckSize(sizeof count + uint64_t{count} * sizeof(uint32_t), head);
            return;
        case Field::Uint32PairList:
            if (reader.ReadCount(count, 2 * sizeof(uint32_t)) &&
                reader.Skip(size_t{count} * 2 * sizeof(uint32_t)))
                CheckSize(sizeof count + uint64_t{count} * 2 * sizeof(uint32_t), head);
            return;
        case Field::PointList:
            // The skip relies on V3 being exactly three doubles, 24 bytes: two points count as 4 +
            // 48 = 52. A member added to V3 would shift everything read after the list.
            if (reader.ReadCount(count, sizeof(V3)) && reader.Skip(size_t{count} * sizeof(V3)))
                CheckSize(sizeof count + uint64_t{count} * sizeof(V3), head);
            return;
        // Nested lists bring their own end head, which returns control to the outer list just
        // behind them.
        case Field::Entity: load_entity_150(reader); return;
        case Field::SolidEntity: load_solid_entity_150(reader); return;
        case Field::SolidFaces: load_solid_faces(reader, head); return;
        case Field::SolidIfNewer:
            // At version 159 the payload is passed over by its size; at 160 it is parsed as a
            // nested list.
            if (m_FormatVersion > kSolidEntityAfter) {
                load_solid_entity_150(reader);
            } else if (!reader.Skip(head.size)) {
                WarningSizeMismatched(static_cast<int>(head.id));
            }
            return;
        case Field::AnchorEntry: load_anchor_entry(reader, head); return;
        case Field::AnchorCount:
            if (!reader.Read(count)) return;
            // Kept even when the token's size is wrong; load_touring compares it with the anchors
            // actually read.
            m_AnnouncedAnchors = count;
            if (head.size != sizeof count) std::puts("Anchor size failed!");
            return;
        case Field::TouringAnchor: load_touring_anchor(reader, head); return;
        case Field::VersionValue:
            if (!reader.Read(value)) return;
            // The index stays inside the four elements because only the table of
            // CVersionParser_load uses this kind, with ids 1 to 4. Listing another id there would
            // write outside m_Version.
            m_Version[head.id - 1] = value;
            CheckSize(sizeof value, head);
            return;
    }
}

// ---- Entities -----------------------------------------------------------------------------------

void CKWBParser::load_entity_150(Reader& reader) {
    // String and LongString consume the same bytes and differ only in the size expected, so a
    // wrong kind here causes false warnings but does not lose the position. Id 9 is not listed and
    // is skipped by its size.
    static constexpr TokenField kFields[] = {
        {1, Field::String},      {2, Field::Uint32},      {3, Field::String},
        {4, Field::Uint32},      {5, Field::String},      {6, Field::Uint32},
        {7, Field::Uint32},      {8, Field::Uint32},      {10, Field::LongString},
        {11, Field::LongString}, {12, Field::LongString}, {13, Field::LongString},
        {14, Field::Uint32},     {15, Field::LongString},
    };
    ReadTokenList(reader, kFields);
}

void CKWBParser::load_solid_entity_150(Reader& reader) {
    // A solid entity can hold entities, but the entity table holds no nested kind, so recursion
    // stops there.
    static constexpr TokenField kFields[] = {
        {1, Field::String},         {2, Field::Uint32}, {3, Field::SolidFaces},
        {7, Field::Uint32PairList}, {8, Field::Entity}, {10, Field::Uint32List},
    };
    ReadTokenList(reader, kFields);
}

// A count n that the token covers alone, then n groups of exactly three tokens, each with its own
// head.
void CKWBParser::load_solid_faces(Reader& reader, const TokenHead& head) {
    uint32_t groups = 0;
    // Every group has at least three heads of 8 bytes, so a count needing more than 24 bytes per
    // group than remain is refused before the loop.
    if (!reader.ReadCount(groups, 3 * kHeadSize)) return;
    CheckSize(sizeof groups, head);
    // There is no end head here; the count alone decides, so 2 groups mean 6 tokens. The product
    // is formed in 64 bits because three times a 32-bit count can overflow.
    for (uint64_t i = 0; i < uint64_t{groups} * 3; ++i) {
        TokenHead part;
        // The head is read directly, not with READ_TOKEN_150, since a 0 id is no end mark here: it
        // falls to the default case and is skipped by size, while a failed read returns.
        if (!reader.Read(part.id) || !reader.Read(part.size)) return;
        uint32_t count = 0;
        switch (part.id) {
            case 5:
            case 6:
                // Doubles.
                if (!reader.ReadCount(count, sizeof(double)) ||
                    !reader.Skip(size_t{count} * sizeof(double)))
                    return;
                // An empty array is accepted with whatever size its head gives.
                if (count > 0) CheckSize(sizeof count + uint64_t{count} * sizeof(double), part);
                break;
            case 4:
                if (!reader.Read(count)) return;
                CheckSize(sizeof count, part);
                break;
            default:
                if (!reader.Skip(part.size)) {
                    WarningSizeMismatched(static_cast<int>(part.id));
                    return;
                }
        }
    }
}

void CKWBParser::load_solid_150(Reader& reader) {
    static constexpr TokenField kFields[] = {{1, Field::SolidIfNewer}};
    ReadTokenList(reader, kFields);
}

void CKWBParser::load_light_150(Reader& reader) {
    static constexpr TokenField kFields[] = {{1, Field::Entity}, {2, Field::Uint32x5}};
    ReadTokenList(reader, kFields);
}

void CKWBParser::load_column_150(Reader& reader) {
    // Also the table for beams through load_beam_150, so a change here alters how both record
    // types are read.
    static constexpr TokenField kFields[] = {
        {1, Field::Bytes24}, {2, Field::Bytes24}, {3, Field::Uint32}, {4, Field::SolidEntity}};
    ReadTokenList(reader, kFields);
}

void CKWBParser::load_beam_150(Reader& reader) {
    load_column_150(reader);
}

void CKWBParser::load_group_150(Reader& reader) {
    static constexpr TokenField kFields[] = {{1, Field::Entity}};
    ReadTokenList(reader, kFields);
}

void CKWBParser::load_pathlight_150(Reader& reader) {
    static constexpr TokenField kFields[] = {{1, Field::Uint32},
                                             {2, Field::Uint32},
                                             {3, Field::Uint32},
                                             {4, Field::Uint32},
                                             {5, Field::Entity}};
    ReadTokenList(reader, kFields);
}

void CKWBParser::load_wall3_150(Reader& reader) {
    // Id 4 takes a single byte, not a word; reading it as Uint32 would swallow three bytes of the
    // next head.
    static constexpr TokenField kFields[] = {{1, Field::PointList},
                                             {2, Field::Uint32},
                                             {3, Field::Uint32},
                                             {4, Field::Byte},
                                             {5, Field::SolidEntity}};
    ReadTokenList(reader, kFields);
}

// ---- Project records ----------------------------------------------------------------------------

void CKWBParser::load_project_information(Reader& reader) {
    // Built at compile time: ids 1 to 14 are strings and 15 to 29 are words. The array length and
    // the loop's bound must stay equal, or entries are left with id 0 or written past the end.
    static constexpr auto kFields = [] {
        std::array<TokenField, 29> fields{};
        for (uint32_t id = 1; id <= 29; ++id)
            fields[id - 1] = {id, id <= 14 ? Field::String : Field::Uint32};
        return fields;
    }();
    ReadTokenList(reader, kFields);
}

void CKWBParser::load_2dview(Reader& reader) {
    static constexpr TokenField kFields[] = {{1, Field::String}, {2, Field::String}};
    ReadTokenList(reader, kFields);
}

void CKWBParser::load_blueprint_state(Reader& reader) {
    static constexpr TokenField kFields[] = {
        {1, Field::Uint32}, {2, Field::Uint32}, {3, Field::Uint32}, {4, Field::Uint32},
        {5, Field::Uint32}, {6, Field::Uint32}, {7, Field::Uint32}, {8, Field::Uint32}};
    ReadTokenList(reader, kFields);
}

void CKWBParser::load_vyr_manger(Reader& reader) {
    static constexpr TokenField kFields[] = {
        {1, Field::Uint32List}, {2, Field::Uint32}, {3, Field::Uint32}, {4, Field::Uint32}};
    ReadTokenList(reader, kFields);
}

void CKWBParser::CVersionParser_load(Reader& reader) {
    // An id missing from the record leaves its element of m_Version as it was.
    static constexpr TokenField kFields[] = {{1, Field::VersionValue},
                                             {2, Field::VersionValue},
                                             {3, Field::VersionValue},
                                             {4, Field::VersionValue}};
    // Its heads are read as every other list's: a head cut short ends the list.
    ReadTokenList(reader, kFields);
}

// ---- Anchors ------------------------------------------------------------------------------------

void CKWBParser::load_anchor_manager(Reader& reader) {
    // The word under id 1 is dropped and not compared with the number of entries that follow.
    static constexpr TokenField kFields[] = {{1, Field::Uint32}, {2, Field::AnchorEntry}};
    ReadTokenList(reader, kFields);
}

// File order: the second value, the third, the first, the position, the name.
void CKWBParser::load_anchor_entry(Reader& reader, const TokenHead& head) {
    WBANCHOR anchor;
    reader.Read(anchor.Values[1]);
    reader.Read(anchor.Values[2]);
    reader.Read(anchor.Values[0]);
    reader.Read(anchor.Position);
    if (!READ_STRING(reader, anchor.Name)) return;
    // The name's length word is not part of the size: a name of 4 characters counts as 12 + 12 + 4
    // = 28, although 32 bytes were consumed.
    CheckSize(sizeof anchor.Values + sizeof anchor.Position + uint64_t{anchor.Name.size()}, head);
}

void CKWBParser::load_touring(Reader& reader) {
    static constexpr TokenField kFields[] = {{1, Field::AnchorCount}, {2, Field::TouringAnchor}};
    // Both are reset before reading, so a second tour replaces the first, and a record without a
    // count token is compared with 0 and not with an older count.
    m_TouringAnchors.clear();
    m_AnnouncedAnchors = 0;
    ReadTokenList(reader, kFields);
    // The warning uses id 0 because it concerns the whole record and no single token; the anchors
    // read are kept either way.
    if (m_TouringAnchors.size() != m_AnnouncedAnchors) WarningSizeMismatched(0);
}

// File order: b, c, a, the position, a name, two words, n and n bytes, then d in newer formats.
// An anchor cut short is not taken.
void CKWBParser::load_touring_anchor(Reader& reader, const TokenHead& head) {
    QTAAnchor anchor;
    // Read only to move past it; its length is still needed for the size check.
    std::string name;
    uint32_t extra = 0;
    reader.Read(anchor.b);
    reader.Read(anchor.c);
    reader.Read(anchor.a);
    reader.Read(anchor.Position);
    READ_STRING(reader, name);
    reader.Skip(2 * sizeof(uint32_t));
    if (reader.ReadCount(extra, 1)) reader.Skip(extra);
    // One flag drives both the read and the size, so they cannot disagree. At version 158, a name
    // of 5 characters and 10 extra bytes count as 24 + 5 + 12 + 10 + 4 = 55; at 157 the last 4
    // drop out.
    const bool hasD = m_FormatVersion > kAnchorTimeAfter;
    if (hasD) reader.Read(anchor.d);
    if (reader.Failed()) return;
    // The tour starts at its first anchor.
    if (m_TouringAnchors.empty()) anchor.d = 0.0f;
    // b, c, a and the position; the name's length; the two words, n and its bytes; d.
    CheckSize(6 * sizeof(float) + uint64_t{name.size()} + 3 * sizeof(uint32_t) + extra +
                  (hasD ? sizeof anchor.d : 0),
              head);
    // Reached even after a size mismatch, since all the fields were read; only a failed read keeps
    // an anchor out.
    m_TouringAnchors.push_back(anchor);
}
