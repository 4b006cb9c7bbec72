#include "vyr/context/pcd_reader.h"

#include <sys/types.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "vyr/io/file.h"
#include "vyr/math/color_types.h"

namespace vyr {

namespace {

constexpr std::string_view kErrPrefix = "VYR ErrMsg: CVYR->LoadPCDFile() => ";
constexpr std::string_view kWarnPrefix = "VYR WarnMsg: CVYR->LoadPCDFile() => ";

// A field wider than this in COUNT is taken at this width: no real file comes near it, and
// column arithmetic stays far from overflow.
constexpr int64_t kMaxFieldCount = int64_t{1} << 20;

// Separators within a line; '\r' makes CRLF files read like LF ones.
constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

const char* SkipSpaces(const char* p, const char* end) {
    while (p != end && IsSpace(*p)) ++p;
    return p;
}

// A token ends at a separator or at the end of its line.
const char* SkipToken(const char* p, const char* end) {
    while (p != end && !IsSpace(*p) && *p != '\n') ++p;
    return p;
}

bool EndsToken(const char* p, const char* end) {
    return p == end || IsSpace(*p) || *p == '\n';
}

// A value beyond the range of double: the sign of its exponent, or without one whether its
// integer part is zero, tells a tiny value from a huge one.
bool IsTinyBeyondDouble(std::string_view token) {
    const size_t exponent = token.find_first_of("eE");
    if (exponent != std::string_view::npos)
        return exponent + 1 < token.size() && token[exponent + 1] == '-';
    for (const char c : token) {
        if (c == '.') break;
        if (c >= '1' && c <= '9') return false;
    }
    return true;
}

// A number beyond float's range, [first, stop) as from_chars found it: saturated to infinity or
// to zero, with its sign. Out of the way of the common path.
[[gnu::noinline]] const char* ParseFloatBeyondRange(const char* first, const char* stop,
                                                    float& out) {
    const bool negative = *first == '-';
    double wide = 0.0;
    if (std::from_chars(first, stop, wide).ec == std::errc()) {
        // Narrowing a double beyond float's range is undefined: saturate to infinity first.
        out = std::fabs(wide) > FLT_MAX ? std::numeric_limits<float>::infinity()
                                        : std::fabs(static_cast<float>(wide));
    } else {
        out = IsTinyBeyondDouble({first, static_cast<size_t>(stop - first)})
                  ? 0.0f
                  : std::numeric_limits<float>::infinity();
    }
    if (negative) out = -out;
    return stop;
}

// The token at p as a float, in the C locale's syntax whatever the process's locale. A leading
// '+' is taken, and values beyond float's range become 0 or infinity with their sign, as scanf
// makes them. Returns the end of the token, or null when it is not a number as a whole.
inline const char* ParseFloat(const char* p, const char* end, float& out) {
    const char* first = p;
    if (end - first > 1 && *first == '+' && first[1] != '-' && first[1] != '+') ++first;
    const auto [stop, error] = std::from_chars(first, end, out);
    if (stop == first || !EndsToken(stop, end)) return nullptr;
    if (error == std::errc()) return stop;
    if (error != std::errc::result_out_of_range) return nullptr;
    return ParseFloatBeyondRange(first, stop, out);
}

// A packed colour 0xAARRGGBB. Written as digits alone it is the value itself (files declare it
// U, or F but write the integer); any other number is a float whose bits are the value.
const char* ParsePackedColor(const char* p, const char* end, uint32_t& out) {
    const auto [stop, error] = std::from_chars(p, end, out);
    if (stop != p && EndsToken(stop, end)) return error == std::errc() ? stop : nullptr;
    float value = 0.0f;
    const char* const floatStop = ParseFloat(p, end, value);
    if (floatStop != nullptr) out = std::bit_cast<uint32_t>(value);
    return floatStop;
}

// The leading integer of a header value, as scanf's %d would find it; saturates.
std::optional<int64_t> ParseHeaderInteger(std::string_view rest) {
    const char* p = SkipSpaces(rest.data(), rest.data() + rest.size());
    const char* const end = rest.data() + rest.size();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    uint64_t magnitude = 0;
    const auto [stop, error] = std::from_chars(p, end, magnitude);
    if (stop == p) return std::nullopt;
    constexpr uint64_t kMax = std::numeric_limits<int64_t>::max();
    if (error == std::errc::result_out_of_range || magnitude > kMax) magnitude = kMax;
    const auto value = static_cast<int64_t>(magnitude);
    return negative ? -value : value;
}

template <class F>
void ForEachToken(std::string_view text, F&& f) {
    const char* p = text.data();
    const char* const end = p + text.size();
    for (;;) {
        p = SkipSpaces(p, end);
        if (p == end) return;
        const char* const stop = SkipToken(p, end);
        f(std::string_view(p, static_cast<size_t>(stop - p)));
        p = stop;
    }
}

// The header, one line at a time up to and including the DATA line.
class HeaderParser {
public:
    explicit HeaderParser(PCD_HEADER& header) : m_Header(header) {}

    // One line without its '\n'; true once it was the DATA line, which ends the header.
    bool Line(std::string_view line) {
        const auto rest = [&](std::string_view keyword) { return line.substr(keyword.size()); };
        if (line.starts_with("FIELDS")) {
            m_Fields.clear();
            ForEachToken(rest("FIELDS"),
                         [&](std::string_view name) { m_Fields.emplace_back(name); });
        } else if (line.starts_with("COUNT")) {
            m_Counts.clear();
            ForEachToken(rest("COUNT"), [&](std::string_view token) {
                const std::optional<int64_t> count = ParseHeaderInteger(token);
                m_Counts.push_back(count && *count >= 1 ? std::min(*count, kMaxFieldCount) : 1);
            });
        } else if (line.starts_with("WIDTH")) {
            m_Header.Width = ParseHeaderInteger(rest("WIDTH"));
        } else if (line.starts_with("HEIGHT")) {
            m_Header.Height = ParseHeaderInteger(rest("HEIGHT"));
        } else if (line.starts_with("POINTS")) {
            m_Header.PointCount = ParseHeaderInteger(rest("POINTS")).value_or(0);
        } else if (line.starts_with("DATA")) {
            m_Header.bData = true;
            m_Header.bAscii = rest("DATA").find("ascii") != std::string_view::npos;
            return true;
        }
        return false;
    }

    // Columns by the place of each field, allowing for the width of those before it.
    void Finish() {
        int64_t x = -1;
        int64_t y = -1;
        int64_t z = -1;
        int64_t column = 0;
        const auto first = [&column](int64_t& slot) {
            if (slot < 0) slot = column;
        };
        for (size_t i = 0; i < m_Fields.size(); ++i) {
            const std::string_view name = m_Fields[i];
            if (name == "x") first(x);
            if (name == "y") first(y);
            if (name == "z") first(z);
            if (name == "rgb" || name == "rgba") first(m_Header.ColorCol);
            if (name == "intensity") first(m_Header.IntensityCol);
            if (name == "normal_x") m_Header.bNormal = true;
            column += i < m_Counts.size() ? m_Counts[i] : 1;
        }
        m_Header.bColor = m_Header.ColorCol >= 0;
        m_Header.bIntensity = m_Header.IntensityCol >= 0;
        if (x >= 0 && y >= 0 && z >= 0) {
            m_Header.XCol = x;
            m_Header.YCol = y;
            m_Header.ZCol = z;
        }
    }

private:
    PCD_HEADER& m_Header;
    std::vector<std::string> m_Fields;
    std::vector<int64_t> m_Counts;
};

// What the text is read from, a piece at a time: Fill puts up to `room` bytes at `into` and
// returns how many (0 at the end).
using TextSource = std::function<size_t(char* into, size_t room)>;

// A window of whole lines over a source, read in pieces of kPieceBytes: the last line of a piece
// that does not end in it waits for the next. A line longer than a piece widens the window to
// hold it, so the memory held is a piece or the longest line.
class LineWindow {
public:
    static constexpr size_t kPieceBytes = 1 << 20;

    explicit LineWindow(TextSource source) : m_Source(std::move(source)), m_Buffer(kPieceBytes) {}

    // The next run of whole lines (each ending in '\n', but the file's last line), empty at the
    // end of the text. What Consumed does not take is handed out again.
    std::string_view Lines() {
        for (;;) {
            const std::string_view held(m_Buffer.data() + m_Start, m_End - m_Start);
            const size_t last = held.rfind('\n');
            if (last != std::string_view::npos) return held.substr(0, last + 1);
            if (m_Ended) return held;
            Refill();
        }
    }
    void Consume(size_t bytes) {
        m_Start += bytes;
        m_Taken += bytes;
    }
    // Bytes consumed since the start of the text.
    uint64_t Taken() const { return m_Taken; }

private:
    // Keeps the unconsumed tail, then reads after it; widens the buffer for a line without end.
    void Refill() {
        const size_t tail = m_End - m_Start;
        std::memmove(m_Buffer.data(), m_Buffer.data() + m_Start, tail);
        m_Start = 0;
        m_End = tail;
        if (m_Buffer.size() - m_End < kPieceBytes / 2) m_Buffer.resize(2 * m_Buffer.size());
        const size_t read = m_Source(m_Buffer.data() + m_End, m_Buffer.size() - m_End);
        m_End += read;
        if (read == 0) m_Ended = true;
    }

    TextSource m_Source;
    std::vector<char> m_Buffer;
    size_t m_Start = 0;
    size_t m_End = 0;
    uint64_t m_Taken = 0;
    bool m_Ended = false;
};

// Reads the header up to and including the DATA line.
void ReadHeader(LineWindow& window, PCD_HEADER& header) {
    HeaderParser parser(header);
    for (;;) {
        const std::string_view lines = window.Lines();
        if (lines.empty()) break;
        size_t at = 0;
        bool done = false;
        while (at < lines.size() && !done) {
            const size_t eol = std::min(lines.find('\n', at), lines.size());
            done = parser.Line(lines.substr(at, eol - at));
            at = std::min(eol + 1, lines.size());
        }
        window.Consume(at);
        if (done) break;
    }
    parser.Finish();
}

// Red, green, blue and alpha bytes in memory order, from 0xAARRGGBB.
uint32_t VertexColor(uint32_t argb) {
    const uint32_t red = (argb >> 16) & 0xFFU;
    const uint32_t blue = argb & 0xFFU;
    return (argb & 0xFF00FF00U) | (blue << 16) | red;
}

struct ColorPoint {
    float x, y, z;
    uint32_t color;  // memory order red, green, blue, alpha
};
static_assert(sizeof(ColorPoint) == 16);

enum class LineKind { Blank, Dropped, Point };

enum class ColorSource { None, Packed, Intensity };

// The columns that one body line is read for.
struct Columns {
    int64_t x = 0;
    int64_t y = 1;
    int64_t z = 2;
    int64_t color = -1;  // packed colour or intensity, by source
    ColorSource source = ColorSource::None;
    int64_t last = 2;  // the highest column read
};

// Reads the line at p, up to its '\n' or the end; next receives the start of the line after.
LineKind ParsePointLine(const char* p, const char* const end, const Columns& columns,
                        ColorPoint& point, const char*& next) {
    bool hasX = false;
    bool hasY = false;
    bool hasZ = false;
    uint32_t argb = columns.source == ColorSource::Intensity
                        ? static_cast<uint32_t>(D3DXCOLOR(0.0f, 0.0f, 0.0f, 1.0f))
                        : 0U;
    bool blank = true;
    for (int64_t column = 0; column <= columns.last; ++column) {
        p = SkipSpaces(p, end);
        if (p == end || *p == '\n') break;
        blank = false;
        const char* stop = nullptr;
        if (column == columns.x) hasX = (stop = ParseFloat(p, end, point.x)) != nullptr;
        if (column == columns.y) hasY = (stop = ParseFloat(p, end, point.y)) != nullptr;
        if (column == columns.z) hasZ = (stop = ParseFloat(p, end, point.z)) != nullptr;
        if (column == columns.color) {
            // An unreadable colour leaves the point black; its position still counts.
            if (columns.source == ColorSource::Packed) {
                stop = ParsePackedColor(p, end, argb);
                if (stop == nullptr) argb = 0;
            } else {
                float intensity = 0.0f;
                stop = ParseFloat(p, end, intensity);
                if (stop != nullptr)
                    argb = static_cast<uint32_t>(D3DXCOLOR(intensity, intensity, intensity, 1.0f));
            }
        }
        p = stop != nullptr ? stop : SkipToken(p, end);
    }
    // Most lines end right after the last column read.
    p = SkipSpaces(p, end);
    if (p != end && *p == '\n') {
        next = p + 1;
    } else {
        const void* const eol = std::memchr(p, '\n', static_cast<size_t>(end - p));
        next = eol != nullptr ? static_cast<const char*>(eol) + 1 : end;
    }
    if (blank) return LineKind::Blank;
    // Scans are full of NaN; one such point would ruin the bounds and with them the camera.
    if (!hasX || !hasY || !hasZ || !std::isfinite(point.x) || !std::isfinite(point.y) ||
        !std::isfinite(point.z))
        return LineKind::Dropped;
    point.color = VertexColor(argb);
    return LineKind::Point;
}

PCD_READ_RESULT Refuse(PCD_READ_RESULT result, std::string_view reason) {
    result.Cloud = {};
    result.Error = std::string(kErrPrefix).append(reason).append("\n");
    return result;
}

// bodyBytes: the bytes of the text after the header, which bound the points it can hold.
PCD_READ_RESULT ParseBody(LineWindow& window, uint64_t bodyBytes, PCD_READ_RESULT result) {
    const PCD_HEADER& header = result.Header;
    PCD_CLOUD& cloud = result.Cloud;

    Columns columns;
    columns.x = header.XCol;
    columns.y = header.YCol;
    columns.z = header.ZCol;
    if (!header.bNormal && header.bColor) {
        columns.source = ColorSource::Packed;
        columns.color = header.ColorCol;
    } else if (!header.bNormal && header.bIntensity) {
        columns.source = ColorSource::Intensity;
        columns.color = header.IntensityCol;
    }
    columns.last = std::max({columns.x, columns.y, columns.z, columns.color});
    cloud.Fvf =
        columns.source == ColorSource::None ? VertexFormat::Position : VertexFormat::PositionColor;
    const size_t stride = static_cast<size_t>(VYR_GetVtxSize(StoredFvf(cloud.Fvf)));

    // A readable point takes at least "a b c" and a line break, so the file's size bounds the
    // vertices whatever POINTS claims.
    const auto wanted = static_cast<uint64_t>(*header.PointCount);
    const uint64_t capacity =
        std::min<uint64_t>({wanted, (bodyBytes + 1) / 6, std::numeric_limits<uint32_t>::max()});
    // The points go straight into the array that the geometry unit keeps; every byte of a
    // kept point is written, and only kept points are handed on.
    SharedArray<uint8_t> vertices =
        SharedArray<uint8_t>::AllocateForOverwrite(static_cast<size_t>(capacity) * stride);
    if (vertices.empty()) return Refuse(std::move(result), "out of memory!");

    uint8_t* out = vertices.data();
    uint64_t lines = 0;
    uint64_t kept = 0;
    // The box is taken here, while the point is at hand, not in a pass of its own.
    D3DXVECTOR3 boxMax{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 boxMin{0.0f, 0.0f, 0.0f};
    while (lines < wanted && kept < capacity) {
        const std::string_view text = window.Lines();
        if (text.empty()) break;
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p != end && lines < wanted && kept < capacity) {
            ColorPoint point{};
            const char* next = end;
            const LineKind kind = ParsePointLine(p, end, columns, point, next);
            p = next;
            if (kind == LineKind::Blank) continue;
            ++lines;
            if (kind == LineKind::Dropped) continue;
            // A copy of a constant size, not a call.
            if (stride == sizeof point) {
                std::memcpy(out, &point, sizeof point);
            } else {
                std::memcpy(out, &point, 3 * sizeof(float));
            }
            out += stride;
            if (kept == 0) {
                boxMax = boxMin = {point.x, point.y, point.z};
            } else {
                boxMax = {std::max(boxMax.x, point.x), std::max(boxMax.y, point.y),
                          std::max(boxMax.z, point.z)};
                boxMin = {std::min(boxMin.x, point.x), std::min(boxMin.y, point.y),
                          std::min(boxMin.z, point.z)};
            }
            ++kept;
        }
        window.Consume(static_cast<size_t>(p - text.data()));
    }
    const uint64_t dropped = lines - kept;

    if (kept == 0) return Refuse(std::move(result), "the file holds no readable point!");
    const size_t bytes = static_cast<size_t>(kept) * stride;
    if (bytes != vertices.size()) {
        // Fewer points than the file's size allowed for: the kept ones in an array of their own.
        SharedArray<uint8_t> fitted = SharedArray<uint8_t>::AllocateForOverwrite(bytes);
        if (fitted.empty()) return Refuse(std::move(result), "out of memory!");
        std::memcpy(fitted.data(), vertices.data(), bytes);
        vertices = std::move(fitted);
    }
    cloud.Vertices = std::move(vertices);
    cloud.VtxCount = static_cast<uint32_t>(kept);
    cloud.BoxMax = boxMax;
    cloud.BoxMin = boxMin;

    std::string warning;
    if (lines < wanted) {
        warning += "the body holds " + std::to_string(lines) + " of the " + std::to_string(wanted) +
                   " points announced";
    }
    if (dropped != 0) {
        if (!warning.empty()) warning += "; ";
        warning += std::to_string(dropped) +
                   " points with an unreadable or non-finite position were dropped";
    }
    if (!warning.empty()) result.Warning = std::string(kWarnPrefix).append(warning).append("!\n");
    return result;
}

// Parses the text that the source gives, textBytes long (an upper bound is enough).
PCD_READ_RESULT ParsePCD(TextSource source, uint64_t textBytes) {
    PCD_READ_RESULT result;
    LineWindow window(std::move(source));
    ReadHeader(window, result.Header);
    const PCD_HEADER& header = result.Header;
    if (!header.bData) return Refuse(std::move(result), "the header has no DATA line!");
    if (!header.bAscii) return Refuse(std::move(result), "only ASCII point data can be read!");
    if (header.PointCount.value_or(0) <= 0)
        return Refuse(std::move(result), "the header announces no points!");
    const uint64_t bodyBytes = textBytes - std::min(textBytes, window.Taken());
    return ParseBody(window, bodyBytes, std::move(result));
}

}  // namespace

PCD_READ_RESULT VYR_ParsePCD(std::string_view text) {
    try {
        size_t at = 0;
        return ParsePCD(
            [text, &at](char* into, size_t room) {
                const size_t count = std::min(room, text.size() - at);
                std::memcpy(into, text.data() + at, count);
                at += count;
                return count;
            },
            text.size());
    } catch (const std::bad_alloc&) {
        return Refuse({}, "out of memory!");
    }
}

PCD_READ_RESULT VYR_ReadPCDFile(const std::string& path) {
    // A pipe, a device or a folder is refused at the open, without waiting on it.
    io::OpenFailure failure = io::OpenFailure::None;
    const io::UniqueFile file = io::OpenForReading(path, &failure);
    if (!file && failure == io::OpenFailure::CannotOpen)
        return Refuse({}, "could not open " + path + "!");
    if (!file)
        return Refuse({}, "could not open " + path + ": " + io::DescribeOpenFailure(failure) + "!");
    off_t size = -1;
    if (fseeko(file.get(), 0, SEEK_END) == 0) size = ftello(file.get());
    if (size < 0 || fseeko(file.get(), 0, SEEK_SET) != 0)
        return Refuse({}, "could not read " + path + "!");
    // Read in pieces, never the whole file at once: the points' array is all that grows with
    // the file. A read error ends the text where it happened, as its end would.
    bool failed = false;
    std::FILE* const stream = file.get();
    try {
        PCD_READ_RESULT result = ParsePCD(
            [stream, &failed](char* into, size_t room) {
                const size_t count = std::fread(into, 1, room, stream);
                if (count < room && std::ferror(stream) != 0) failed = true;
                return count;
            },
            static_cast<uint64_t>(size));
        if (failed) return Refuse({}, "could not read " + path + "!");
        return result;
    } catch (const std::bad_alloc&) {
        return Refuse({}, "out of memory!");
    }
}

void VYR_PrintPCDHeader(const PCD_HEADER& header) {
    if (header.bColor) std::puts("Has color.");
    if (header.bIntensity) std::puts("Has intensity.");
    if (header.bNormal) std::puts("Has normal.");
    const auto print = [](const char* format, const std::optional<int64_t>& value) {
        if (value) std::printf(format, static_cast<long long>(*value));
    };
    print("Width = %lld\n", header.Width);
    print("Height = %lld\n", header.Height);
    print("VtxCount = %lld\n", header.PointCount);
    if (header.bAscii) std::puts("data type is ascii.");
}

}  // namespace vyr
