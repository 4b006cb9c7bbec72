#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vyr/context/shared_array.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/math/vector_types.h"

namespace vyr {

// What a PCD header says, as far as the reader uses it. Keywords are matched case-sensitively at
// the start of a line; every other line of the header is ignored.
struct PCD_HEADER {
    bool bColor = false;      // an rgb or rgba field
    bool bIntensity = false;  // an intensity field
    bool bNormal = false;     // a normal_x field: the cloud then keeps positions only
    bool bAscii = false;      // the DATA line names an ASCII body
    bool bData = false;       // a DATA line ends the header
    // Printed, not used.
    std::optional<int64_t> Width;
    std::optional<int64_t> Height;
    // POINTS: the most point lines read. Saturates instead of wrapping; 0 when unreadable.
    std::optional<int64_t> PointCount;
    // Columns of the body that hold x, y, z and the colour or intensity (-1 for none), from the
    // place of each field in FIELDS and the widths in COUNT.
    int64_t XCol = 0;
    int64_t YCol = 1;
    int64_t ZCol = 2;
    int64_t ColorCol = -1;
    int64_t IntensityCol = -1;
};

// The vertices of a point cloud, ready for a geometry unit.
struct PCD_CLOUD {
    // PositionColor (x, y, z floats, then red, green, blue and alpha bytes in memory order) when
    // the file has a colour or an intensity and no normals; Position (x, y, z) otherwise.
    VertexFormat Fvf = VertexFormat::Position;
    uint32_t VtxCount = 0;
    // VtxCount x VYR_GetVtxSize(Fvf) bytes, ready to be a geometry unit's array as it is.
    SharedArray<uint8_t> Vertices;
    // The positions' box, taken while parsing; (0, 0, 0) for an empty cloud.
    D3DXVECTOR3 BoxMax{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 BoxMin{0.0f, 0.0f, 0.0f};
};

struct PCD_READ_RESULT {
    PCD_HEADER Header;
    PCD_CLOUD Cloud;  // empty when the file is refused
    // One line in the engine's form, or empty. A refused file has Error set and changes nothing
    // anywhere; Warning tells of points announced but missing, or dropped as unreadable.
    std::string Error;
    std::string Warning;

    bool Ok() const { return Error.empty(); }
};

// Parses an ASCII PCD text held in memory, as VYR_ReadPCDFile parses a file. Refuses (Error set, no
// vertices) a binary body, a header without a DATA line, and a file without one readable point. A
// point whose position is unreadable or not finite is dropped; a body shorter than POINTS gives the
// points it holds. Numbers are read the same in every locale. Depends on nothing but its argument.
PCD_READ_RESULT VYR_ParsePCD(std::string_view text);

// Reads the file in pieces of about a MiB (or its longest line) as it parses it, so that what it
// holds beyond the points' array stays that small whatever the file's size; a file that cannot
// be opened or read is refused. The whole file is judged before the caller changes anything, so
// a refused file can leave the scene as it was:
//
//     PCD_READ_RESULT pcd = VYR_ReadPCDFile(path);
//     if (!pcd.Ok()) { OutputErrMsg(pcd.Error); return nullptr; }  // the scene is untouched
//     if (!pcd.Warning.empty()) OutputErrMsg(pcd.Warning);
//     ... start the new scene, then make the node from pcd.Cloud ...
PCD_READ_RESULT VYR_ReadPCDFile(const std::string& path);

// The header lines that the reader reports on standard output ("Has color.", "Width = 397", ...).
void VYR_PrintPCDHeader(const PCD_HEADER& header);

}  // namespace vyr
