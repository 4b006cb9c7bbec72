/*
 * Feeds hand-built design streams to CKWBParser and checks what it keeps, which anchors it reports
 * and the exact warnings it prints. Stream assembles the bytes, and Parse runs a parser over them
 * while it catches standard output and gathers anchors through Collect. Many streams end in a
 * viewpoint record that serves as a probe: its position shows up only if the parser was still
 * reading, and in step with the bytes, when it got there. The last two tests go through real
 * files, with a callback in place of the scene graph reader.
 */
#include "Classes/kwb_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

using vyr::D3DXVECTOR3;

// A design stream put together by hand, little-endian as stored.
class Stream {
public:
    // The writers append the value's bytes as they lie in memory, so the stream is little-endian
    // only when the host is. Each returns the stream itself, which lets a record be written as one
    // chain.
    Stream& U32(uint32_t value) { return Raw(&value, sizeof value); }
    Stream& F32(float value) { return Raw(&value, sizeof value); }
    Stream& F64(double value) { return Raw(&value, sizeof value); }
    // The default byte is not zero, so filler that is wrongly read as a marker, id or size does
    // not pass for an end token.
    Stream& Fill(size_t count, uint8_t byte = 0xAB) {
        m_Bytes.insert(m_Bytes.end(), count, byte);
        return *this;
    }
    // A length word and then the characters, with no terminator: "abcde" takes 9 bytes.
    Stream& Str(const std::string& text) {
        U32(static_cast<uint32_t>(text.size()));
        return Raw(text.data(), text.size());
    }
    // A record opens with the marker 1 and then its type. What follows depends on the type: some
    // records hold tokens up to an end token, others a fixed run of fields with no end token.
    Stream& Record(uint32_t type) { return U32(1).U32(type); }
    Stream& Head(uint32_t id, uint32_t size) { return U32(id).U32(size); }
    // An id of 0 closes a token list. Nested entities have a list of their own, so they need their
    // own end token besides that of the record around them.
    Stream& End() { return Head(0, 0); }
    Stream& Tok32(uint32_t id, uint32_t value) { return Head(id, 4).U32(value); }
    // Counted the way the reader counts a plain string: its length alone.
    Stream& TokStr(uint32_t id, const std::string& text) {
        // For "wall" the size says 4 although 8 bytes follow it, the length word and the text.
        // Correcting the sum here would make the parser warn.
        return Head(id, static_cast<uint32_t>(text.size())).Str(text);
    }
    // Entity fields 10 to 13 and 15: counted with the length word.
    Stream& TokLongStr(uint32_t id, const std::string& text) {
        return Head(id, static_cast<uint32_t>(4 + text.size())).Str(text);
    }

    // An entity is written without a head of its own. The caller puts a token head of size 0
    // before it, as its extent is given by its end token and not by a size.
    Stream& Entity() {
        TokStr(1, "wall").Tok32(2, 1).TokStr(3, "a").Tok32(4, 2).TokStr(5, "b");
        Tok32(6, 3).Tok32(7, 4).Tok32(8, 5);
        Head(9, 3).Fill(3);  // not a field the reader knows: skipped by its size
        TokLongStr(10, "layer").TokLongStr(11, "").TokLongStr(12, "c").TokLongStr(13, "d");
        Tok32(14, 6).TokLongStr(15, "e");
        return End();
    }
    Stream& SolidEntity() {
        TokStr(1, "solid").Tok32(2, 3);
        // Two groups of three faces tokens.
        Head(3, 4).U32(2);
        // A counted list is sized as its count word plus its items: two doubles make 4 + 16 = 20
        // bytes, and the empty list below makes 4.
        Head(5, 4 + 16).U32(2).F64(1.0).F64(2.0);
        Head(4, 4).U32(9);
        Head(6, 4).U32(0);
        Head(6, 4 + 8).U32(1).F64(3.0);
        Head(99, 2).Fill(2);
        Head(4, 4).U32(1);
        Head(7, 4 + 8).U32(1).U32(10).U32(11);
        Head(8, 0).Entity();
        Head(10, 4 + 8).U32(2).U32(20).U32(21);
        Head(11, 3).Fill(3);
        return End();
    }
    // A touring anchor, with its float d in formats above 157; its name counts its length alone.
    // lengthWord adds the name's length word to the size, as the anchors must not be counted.
    Stream& Anchor(float a, float b, float c, D3DXVECTOR3 p, float d, bool withD = true,
                   bool lengthWord = false) {
        const std::string name = "stop";
        const uint32_t extra = 3;
        // With the name "stop" and three extra bytes the size is 24 + 4 + 12 + 3 = 43, or 47 with
        // d. The 12 covers the two numbers after the name and the count of the extra bytes.
        Head(2, static_cast<uint32_t>(24 + name.size() + (lengthWord ? 4 : 0) + 12 + extra +
                                      (withD ? 4 : 0)));
        // The stored order is b, c, a, not the order of the parameters. The tests give the three
        // different values so that a mix-up shows.
        F32(b).F32(c).F32(a).F32(p.x).F32(p.y).F32(p.z).Str(name).U32(7).U32(8);
        U32(extra).Fill(extra);
        if (withD) F32(d);
        return *this;
    }
    // A fixed layout without tokens or end token. The parser has to consume all of it, the four
    // trailing numbers included, to find the next record's marker.
    Stream& Viewpoint(D3DXVECTOR3 p, float a, float b, float c) {
        Record(1011).U32(0).F32(p.x).F32(p.y).F32(p.z).F32(a).F32(b).F32(c);
        return U32(1).U32(2).U32(3).U32(4);
    }

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    Stream& Raw(const void* data, size_t length) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + length);
        return *this;
    }
    std::vector<uint8_t> m_Bytes;
};

struct Reported {
    float a, b, c;
    D3DXVECTOR3 p;
    float d;
};

// The context must be a vector of Reported, as Parse and the file tests pass it; the cast cannot
// check this.
void Collect(void* context, float a, float b, float c, D3DXVECTOR3 p, float d) {
    static_cast<std::vector<Reported>*>(context)->push_back({a, b, c, p, d});
}

struct Parsed {
    std::vector<Reported> anchors;
    std::string output;  // standard output
};

// The result of the load is checked with EXPECT and not ASSERT, so a failure still reaches the
// line that ends the capture. Streams that are cut short or malformed must load with true as well:
// the parser reports them by what it prints and keeps, not by its result.
Parsed Parse(CKWBParser& parser, const std::vector<uint8_t>& bytes) {
    Parsed parsed;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(parser.LoadDesignRecords(bytes, &parsed.anchors, Collect));
    parsed.output = testing::internal::GetCapturedStdout();
    return parsed;
}

// Design records are parsed from bytes in memory, so these parsers get an empty loader. The tests
// that open files pass their own.
CKWBParser NewParser() {
    return CKWBParser(nullptr, {});
}

// Every record type, each sized as the reader counts it, and a record after the tour.
Stream FullDocument() {
    Stream s;
    // The format version comes first because later layouts depend on it. At 164 record 1007 has
    // its solid read, records 1008 and 1009 end with a name, and anchors carry d.
    s.Record(2).U32(164);
    s.Record(2010).Tok32(1, 11).Tok32(2, 12).Tok32(3, 13).Tok32(4, 14).End();
    s.Record(1004).Head(1, 0).Entity().Tok32(2, 7).Head(3, 20).Fill(20).End();
    s.Record(1005).Head(1, 4 + 8).U32(2).U32(1).U32(2).Tok32(2, 0).Tok32(3, 0).Tok32(4, 0).End();
    s.Record(1006).Tok32(1, 1);
    // The size is 24 for the six numbers plus 4 for "door"; the name's length word is again left
    // out, so 32 bytes follow a size of 28.
    s.Head(2, 24 + 4).U32(1).U32(2).U32(3).F32(0).F32(0).F32(0).Str("door").End();
    s.Record(1007).Head(1, 0).SolidEntity().End();
    s.Record(1008).Fill(28).Str("name");
    s.Record(1009).U32(2).U32(5).U32(6).Str("n");
    s.Record(1010).Head(1, 0).Entity().Head(2, 20).Fill(20).End();
    s.Viewpoint({1.0f, 2.0f, 3.0f}, 4.0f, 2.0f, 6.0f);
    s.Record(1012).U32(0).U32(0);
    for (const uint32_t type : {1013u, 1014u}) {
        s.Record(type).Head(1, 24).Fill(24).Head(2, 24).Fill(24).Tok32(3, 1);
        s.Head(4, 0).SolidEntity().End();
    }
    s.Record(1018).Head(1, 0).SolidEntity().End();
    s.Record(1019).Head(1, 0).Entity().End();
    s.Record(1020).TokStr(1, "plan").TokStr(2, "x").End();
    s.Record(1022).Tok32(1, 1).Tok32(2, 2).Tok32(3, 3).Tok32(4, 4).Head(5, 0).Entity().End();
    // A count of 2 with 48 bytes behind it, so 24 bytes for each item, and 52 for the token with
    // its count word.
    s.Record(1024).Head(1, 4 + 48).U32(2).Fill(48).Tok32(2, 0).Tok32(3, 0);
    s.Head(4, 1).Fill(1).Head(5, 0).SolidEntity().End();
    s.Record(2001);
    for (uint32_t id = 1; id <= 14; ++id) s.TokStr(id, "info");
    for (uint32_t id = 15; id <= 29; ++id) s.Tok32(id, id);
    s.End();
    s.Record(2002);
    for (uint32_t id = 1; id <= 8; ++id) s.Tok32(id, id);
    s.End();
    // A type of 1 is one more marker.
    s.U32(1).U32(1).U32(2003).Tok32(1, 2);
    s.Anchor(1.0f, 2.0f, 3.0f, {4.0f, 5.0f, 6.0f}, 5.0f);
    s.Anchor(7.0f, 8.0f, 9.0f, {10.0f, 11.0f, 12.0f}, 13.0f);
    s.End();
    // The tour is the last record read.
    s.Viewpoint({9.0f, 9.0f, 9.0f}, 9.0f, 9.0f, 9.0f);
    // The closing viewpoint holds nines throughout, unlike the earlier one, so a parser that read
    // on past the tour would be caught by the view values it reports.
    return s;
}

TEST(KwbParser, ReadsEveryRecordTypeAndKeepsWhatItShould) {
    CKWBParser parser = NewParser();
    const Parsed parsed = Parse(parser, FullDocument().Bytes());
    // Silence is part of the result: a size that disagreed with the parser's own count would have
    // printed a line.
    EXPECT_EQ(parsed.output, "");
    EXPECT_EQ(parser.GetFormatVersion(), 164u);
    EXPECT_EQ(std::vector<uint32_t>(parser.GetVersion(), parser.GetVersion() + 4),
              (std::vector<uint32_t>{11, 12, 13, 14}));
    EXPECT_EQ(parser.GetViewPosition(), D3DXVECTOR3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(parser.GetViewA(), 4.0f);
    // The second view value is not handed back as stored: 2.0 in the stream comes out as 0.43.
    EXPECT_FLOAT_EQ(parser.GetViewB(), 0.43f);
    EXPECT_EQ(parser.GetViewC(), 6.0f);

    ASSERT_EQ(parsed.anchors.size(), 2u);
    const Reported& first = parsed.anchors[0];
    EXPECT_EQ(first.a, 1.0f);
    EXPECT_EQ(first.b, 2.0f);
    EXPECT_EQ(first.c, 3.0f);
    EXPECT_EQ(first.p, D3DXVECTOR3(4.0f, 5.0f, 6.0f));
    // The stream holds 5.0 for this anchor, but the parser reports 0 for the first one. Only later
    // anchors show whether d was read.
    EXPECT_EQ(first.d, 0.0f);  // the tour starts at its first anchor
    EXPECT_EQ(parsed.anchors[1].a, 7.0f);
    EXPECT_EQ(parsed.anchors[1].p, D3DXVECTOR3(10.0f, 11.0f, 12.0f));
    EXPECT_EQ(parsed.anchors[1].d, 13.0f);
    EXPECT_EQ(parser.GetTouringAnchors().size(), 2u);
}

TEST(KwbParser, AnchorsCarryTheirLastFloatAfterFormat157) {
    for (const uint32_t format : {157u, 158u}) {
        SCOPED_TRACE(format);
        const bool withD = format > 157;
        Stream s;
        s.Record(2).U32(format).Record(2003).Tok32(1, 2);
        // At format 157 the four bytes of d are absent and the size is 43 instead of 47. A parser
        // that read d anyway would start the second anchor four bytes late, which its position
        // below would show.
        s.Anchor(1, 2, 3, {4, 5, 6}, 5.0f, withD).Anchor(7, 8, 9, {10, 11, 12}, 13.0f, withD);
        s.End();
        CKWBParser parser = NewParser();
        const Parsed parsed = Parse(parser, s.Bytes());
        EXPECT_EQ(parsed.output, "");
        ASSERT_EQ(parsed.anchors.size(), 2u);
        EXPECT_EQ(parsed.anchors[1].d, withD ? 13.0f : 0.0f);
        EXPECT_EQ(parsed.anchors[1].p, D3DXVECTOR3(10, 11, 12));
    }
}

TEST(KwbParser, OlderFormatsSkipTheSolidOfRecord1007) {
    // The solid's string field 1 of length 5 is stored with size 9: read, it warns.
    Stream solid;
    solid.Head(1, 9).Str("abcde").End();
    const auto payload = static_cast<uint32_t>(solid.Bytes().size());
    for (const uint32_t format : {159u, 160u}) {
        SCOPED_TRACE(format);
        Stream s;
        // The size here is the true length, 8 + 9 + 8 = 25 bytes, because format 159 skips the
        // solid by it. Format 160 reads the solid instead, and the odd size inside it then gives
        // the warning. Either way the viewpoint must follow in step.
        s.Record(2).U32(format).Record(1007).Head(1, payload);
        const std::vector<uint8_t>& inner = solid.Bytes();
        for (const uint8_t byte : inner) s.Fill(1, byte);
        s.End().Viewpoint({1, 2, 3}, 0, 0, 0);
        CKWBParser parser = NewParser();
        const Parsed parsed = Parse(parser, s.Bytes());
        EXPECT_EQ(parsed.output, format > 159 ? "KWBParser: size mismatched!(TokenID = 1)\n" : "");
        EXPECT_EQ(parser.GetViewPosition(), D3DXVECTOR3(1, 2, 3));
    }
}

TEST(KwbParser, Records1008And1009EndWithANameAfterFormat163) {
    for (const uint32_t format : {163u, 164u}) {
        SCOPED_TRACE(format);
        Stream s;
        s.Record(2).U32(format).Record(1008).Fill(28);
        // These two records have no end token, so a name that is left unread, or read where there
        // is none, puts the parser out of step and the viewpoint is lost.
        if (format > 163) s.Str("name");
        s.Record(1009).U32(1).U32(5);
        if (format > 163) s.Str("n");
        s.Viewpoint({1, 2, 3}, 0, 0, 0);
        CKWBParser parser = NewParser();
        const Parsed parsed = Parse(parser, s.Bytes());
        EXPECT_EQ(parsed.output, "");
        EXPECT_EQ(parser.GetViewPosition(), D3DXVECTOR3(1, 2, 3));
    }
}

TEST(KwbParser, WarnsOfSizesThatDisagreeAndReadsOn) {
    struct Case {
        const char* what;
        Stream stream;
        const char* output;
        bool tour;  // the tour ends the stream: the viewpoint after it is not read
    };
    // The streams start empty and are filled in below by index, so the order of this table and of
    // those lines must stay the same.
    Case cases[] = {
        {"string field 1 counted with its length word",
         {},
         "KWBParser: size mismatched!(TokenID = 1)\n",
         false},
        {"string field 10 counted with its length word", {}, "", false},
        {"a uint32 token of size 8", {}, "KWBParser: size mismatched!(TokenID = 3)\n", false},
        {"three anchors announced, two held",
         {},
         "KWBParser: size mismatched!(TokenID = 0)\n",
         true},
        {"a touring count of size 8",
         {},
         "Anchor size failed!\nKWBParser: size mismatched!(TokenID = 0)\n",
         true},
        {"anchors counted with their names' length words",
         {},
         "KWBParser: size mismatched!(TokenID = 2)\nKWBParser: size mismatched!(TokenID = 2)\n",
         true},
    };
    // Size 9 is 4 + 5, the count with the length word. It is wrong for field 1, which expects 5,
    // but right for field 10 in the next stream, which therefore prints nothing.
    cases[0].stream.Record(1019).Head(1, 0).Head(1, 9).Str("abcde").End().End();
    cases[1].stream.Record(1019).Head(1, 0).Head(10, 9).Str("abcde").End().End();
    cases[2].stream.Record(2002).Head(3, 8).U32(1).End();
    // Before any record 2 the format version is 0: anchors end without their float d.
    cases[3].stream.Record(2003).Tok32(1, 3).Anchor(1, 2, 3, {0, 0, 0}, 0, false);
    cases[3].stream.Anchor(4, 5, 6, {0, 0, 0}, 0, false).End();
    cases[4].stream.Record(2003).Head(1, 8).U32(0).Anchor(1, 2, 3, {0, 0, 0}, 0, false).End();
    cases[5].stream.Record(1006).Tok32(1, 1);
    // The first of the two warnings comes from this record, whose size is 32 instead of 28. The
    // second comes from the anchor below, whose size is 51 instead of 47.
    cases[5].stream.Head(2, 24 + 4 + 4).U32(1).U32(2).U32(3).F32(0).F32(0).F32(0).Str("door");
    cases[5].stream.End().Record(2).U32(160).Record(2003).Tok32(1, 1);
    cases[5].stream.Anchor(1, 2, 3, {0, 0, 0}, 0, true, true).End();
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Where no tour was read, the viewpoint must still be found, which shows that a warning
        // does not stop the parser or shift its place.
        c.stream.Viewpoint({1, 2, 3}, 0, 0, 0);
        CKWBParser parser = NewParser();
        const Parsed parsed = Parse(parser, c.stream.Bytes());
        EXPECT_EQ(parsed.output, c.output);
        EXPECT_EQ(parser.GetViewPosition(), c.tour ? D3DXVECTOR3(0, 0, 0) : D3DXVECTOR3(1, 2, 3));
    }
    // The anchors of a record that announced more are reported.
    CKWBParser parser = NewParser();
    EXPECT_EQ(Parse(parser, cases[3].stream.Bytes()).anchors.size(), 2u);
}

TEST(KwbParser, EndsTheStreamAtAnUnknownRecordOrMarker) {
    for (const bool marker : {false, true}) {
        Stream s;
        if (marker) {
            // The marker is 2 where 1 is expected. The bytes after it would set the format to 160
            // if they were read, so a format of 0 proves that the parser stopped at the marker.
            s.U32(2).U32(2).U32(160);
        } else {
            s.Record(999).U32(0);
        }
        s.Viewpoint({1, 2, 3}, 0, 0, 0);
        CKWBParser parser = NewParser();
        EXPECT_EQ(Parse(parser, s.Bytes()).output, "");
        EXPECT_EQ(parser.GetViewPosition(), D3DXVECTOR3(0, 0, 0));
        EXPECT_EQ(parser.GetFormatVersion(), 0u);
    }
    CKWBParser parser = NewParser();
    // A stream of no bytes is valid too: it loads with true and reports no anchors.
    const Parsed empty = Parse(parser, {});
    EXPECT_TRUE(empty.anchors.empty());
}

// Lengths and counts that the bytes left cannot hold end the stream like a cut; nothing of that
// size is allocated, and what was read before stays.
TEST(KwbParser, ADamagedStreamEndsLikeACutOne) {
    struct Case {
        const char* what;
        Stream stream;
        size_t anchors;
        const char* output;
    };
    Case cases[] = {
        {"a string length", {}, 1, "KWBParser: size mismatched!(TokenID = 0)\n"},
        {"a wall's point count", {}, 0, ""},
        {"a solid's group count", {}, 0, ""},
        {"an unknown token's size", {}, 0, "KWBParser: size mismatched!(TokenID = 77)\n"},
        {"a record 1009 count", {}, 0, ""},
    };
    // The first anchor is whole and the second claims a name of almost 4 GB. One anchor is
    // reported, and the warning comes from two being announced and one held.
    cases[0].stream.Record(2).U32(160).Record(2003).Tok32(1, 2).Anchor(1, 2, 3, {4, 5, 6}, 0);
    cases[0].stream.Head(2, 40).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0).U32(0xFFFFFFF0);
    cases[1].stream.Record(2).U32(160).Record(1024).Head(1, 4).U32(0x7FFFFFFF).Fill(64);
    cases[2].stream.Record(2).U32(160).Record(1018).Head(1, 0).Head(3, 4).U32(0x10000000);
    cases[3].stream.Record(2).U32(160).Record(2002).Head(77, 0xFFFFFFFF).Fill(8);
    cases[4].stream.Record(2).U32(160).Record(1009).U32(0xFFFFFFFF).Fill(16);
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Valid bytes follow the bad length or count, but the parser must not pick up the thread
        // again: the position stays zero, while the format read earlier stays 160.
        c.stream.Viewpoint({1, 2, 3}, 0, 0, 0);
        CKWBParser parser = NewParser();
        const Parsed parsed = Parse(parser, c.stream.Bytes());
        EXPECT_EQ(parsed.output, c.output);
        EXPECT_EQ(parsed.anchors.size(), c.anchors);
        EXPECT_EQ(parser.GetFormatVersion(), 160u);
        EXPECT_EQ(parser.GetViewPosition(), D3DXVECTOR3(0, 0, 0));
    }
}

// Every prefix of a full document reads without harm and keeps what came before the cut.
TEST(KwbParser, EveryCutOfADocumentKeepsWhatWasRead) {
    const std::vector<uint8_t> full = FullDocument().Bytes();
    // Starts at the full length, meaning not seen yet, and drops to the first prefix that yields
    // the viewpoint. From there each longer prefix must yield it too. If it never appeared, the
    // check would fail at the full length.
    size_t viewpointFrom = full.size();
    for (size_t length = 0; length <= full.size(); ++length) {
        const std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<ptrdiff_t>(length));
        CKWBParser parser = NewParser();
        // The output is not compared here, since a cut inside the tour may leave fewer anchors
        // than announced and so print a warning.
        const Parsed parsed = Parse(parser, cut);
        ASSERT_LE(parsed.anchors.size(), 2u);
        const bool hasViewpoint = parser.GetViewC() == 6.0f;
        if (hasViewpoint) viewpointFrom = std::min(viewpointFrom, length);
        // Once read, the viewpoint stays read in every longer prefix.
        EXPECT_EQ(hasViewpoint, length >= viewpointFrom) << length;
    }
    // The viewpoint has to appear before the whole document is there, since the tour and a second
    // viewpoint come after it.
    EXPECT_LT(viewpointFrom, full.size());
}

TEST(KwbParser, LoadsTheSceneGraphAndThenTheDesignRecordsOfAFile) {
    const test::ScratchFolder folder;
    const std::string sceneGraph = "SCENE GRAPH.";
    Stream design;
    design.Record(2).U32(160).Record(2003).Tok32(1, 1).Anchor(1, 2, 3, {4, 5, 6}, 0).End();
    std::string document = sceneGraph;
    document.append(design.Bytes().begin(), design.Bytes().end());
    const std::string path = folder.Write("room.kwb", document).string();

    // Stands in for the scene context, which reads the scene graph and stops after it.
    std::vector<std::string> loaded;
    const auto loader = [&](std::FILE* file, const std::string& from) {
        loaded.push_back(from);
        std::string head(sceneGraph.size(), '\0');
        // Reads the 12 bytes as one item, so a short file gives 0 and the load fails. It leaves
        // the file just behind the scene graph, where the design records begin.
        return std::fread(head.data(), head.size(), 1, file) == 1 && head == sceneGraph;
    };
    CKWBParser parser(nullptr, loader);
    std::FILE* file = nullptr;
    // The load leaves the file open for the caller and at the place where the loader stopped.
    // LoadFullKWB goes on from there and sets the pointer back to null, so the same variable can
    // serve the next document.
    ASSERT_TRUE(parser.LoadKWB(file, path));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::ftell(file), static_cast<long>(sceneGraph.size()));
    std::vector<Reported> anchors;
    EXPECT_TRUE(parser.LoadFullKWB(file, &anchors, Collect));
    EXPECT_EQ(file, nullptr);
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(anchors[0].p, D3DXVECTOR3(4, 5, 6));

    // A document that ends right after its scene graph.
    const std::string bare = folder.Write("bare.kwb", sceneGraph).string();
    CKWBParser bareParser(nullptr, loader);
    ASSERT_TRUE(bareParser.LoadKWB(file, bare));
    anchors.clear();
    EXPECT_TRUE(bareParser.LoadFullKWB(file, &anchors, Collect));
    EXPECT_EQ(file, nullptr);
    EXPECT_TRUE(anchors.empty());
    EXPECT_EQ(loaded, (std::vector<std::string>{path, bare}));
}

TEST(KwbParser, AFailedLoadClosesTheFileAndSaysSo) {
    const test::ScratchFolder folder;
    const std::string path = folder.Write("broken.kwb", "not a scene graph").string();
    struct Case {
        std::string path;
        // For the missing file the loader would agree, so the failure has to come from opening it.
        // For the existing file the loader refuses. Both must end with the same message and a null
        // file pointer.
        bool loads;
    } const cases[] = {{(folder / "missing.kwb").string(), true}, {path, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CKWBParser parser(nullptr, [&](std::FILE*, const std::string&) { return c.loads; });
        std::FILE* file = nullptr;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(parser.LoadKWB(file, c.path));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "KWBParser: Load kwb failed!\n");
        EXPECT_EQ(file, nullptr);
    }
}

}  // namespace
