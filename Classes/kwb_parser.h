#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "vyr/math/vector_types.h"

namespace vyr {
class CVYR;
namespace io {
class Reader;
}
}  // namespace vyr

// Reads KWB building-design documents: a scene-graph file of the engine followed at once by a
// stream of design records (entities, project information, a viewpoint, a walk-through tour).
// The viewer shows the scene graph; of the design records the parser keeps the viewpoint, the
// format version, the version record and the tour's anchors, and reads past everything else.
//
// The design stream is outside input: every length and count is bounded by the bytes that
// remain, nesting is bounded by the grammar, and a damaged stream ends like a cut one.
class CKWBParser {
public:
    // One stop of the walk-through tour. The values are handed on, not interpreted.
    struct QTAAnchor {
        vyr::D3DXVECTOR3 Position{0.0f, 0.0f, 0.0f};
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
        float d = 0.0f;
    };
    // An entry of the design's anchor manager: read and dropped.
    struct WBANCHOR {
        vyr::D3DXVECTOR3 Position{0.0f, 0.0f, 0.0f};
        uint32_t Values[3] = {};
        std::string Name;
    };
    // The unit of the record stream: a marker or a record type.
    struct KWBDTag {
        uint32_t Value = 0;
    };
    // An element of a wall's point list.
    struct V3 {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
    };

    // Reads the scene graph at the start of the open document into the scene (the scene
    // context's GetFileInfo, then LoadSceneGraphFile, which replaces the current scene) and
    // leaves the file at the first byte after it. False when the scene graph did not load.
    using SceneGraphLoader = std::function<bool(std::FILE* file, const std::string& path)>;
    using AnchorCallback = void (*)(void* context, float a, float b, float c,
                                    vyr::D3DXVECTOR3 position, float d);

    // The context is kept, not owned; documents load their scene graph into it. Without a
    // context no document loads.
    explicit CKWBParser(vyr::CVYR* context);
    // Reads the scene graph with loadSceneGraph instead. Without a loader no document loads.
    CKWBParser(vyr::CVYR* context, SceneGraphLoader loadSceneGraph);

    // Opens the document and loads its scene graph. True with the file left open in `file`, at
    // the start of the design records; the caller closes it or hands it to LoadFullKWB. False,
    // with "KWBParser: Load kwb failed!" on standard output and `file` closed and null, when the
    // file cannot be opened or its scene graph does not load.
    bool LoadKWB(std::FILE*& file, const std::string& path);

    // Reads the design records from the file's position, closes the file (`file` becomes null),
    // then calls `callback` once per touring anchor in file order. Always true: a damaged or
    // cut stream keeps what was read before the damage.
    bool LoadFullKWB(std::FILE*& file, void* context, AnchorCallback callback);
    // The same for a design stream held in memory; touches nothing but this parser.
    bool LoadDesignRecords(std::span<const uint8_t> bytes, void* context, AnchorCallback callback);

    vyr::CVYR* GetContext() const { return m_pVYR; }
    const vyr::D3DXVECTOR3& GetViewPosition() const { return m_ViewPos; }
    float GetViewA() const { return m_fViewA; }
    float GetViewB() const { return m_fViewB; }  // as stored, minus 1.57
    float GetViewC() const { return m_fViewC; }
    uint32_t GetFormatVersion() const { return m_FormatVersion; }
    const uint32_t (&GetVersion() const)[4] { return m_Version; }
    const std::vector<QTAAnchor>& GetTouringAnchors() const { return m_TouringAnchors; }

private:
    struct TokenHead {
        uint32_t id = 0;  // 0 ends a token list, as does a head that cannot be read
        uint32_t size = 0;
    };
    // What the payload of one token of a list holds, and how its size is counted.
    enum class Field : uint8_t;
    struct TokenField {
        uint32_t id;
        Field kind;
    };
    using TokenList = std::span<const TokenField>;

    void ReadDesignStream(vyr::io::Reader& reader);
    // False when the stream ends with this record.
    bool LoadRecord(vyr::io::Reader& reader, KWBDTag type);
    void ReportAnchors(void* context, AnchorCallback callback) const;

    // A list of tokens up to its end head; ids the list does not hold are skipped by size.
    void ReadTokenList(vyr::io::Reader& reader, TokenList fields);
    void ReadField(vyr::io::Reader& reader, const TokenField& field, const TokenHead& head);
    void CheckSize(uint64_t counted, const TokenHead& head) const;

    static bool READ_TOKEN(vyr::io::Reader& reader, KWBDTag& tag);
    static TokenHead READ_TOKEN_150(vyr::io::Reader& reader);
    static TokenHead Load_Token_10(vyr::io::Reader& reader);
    static bool READ_STRING(vyr::io::Reader& reader, std::string& out);
    static void WarningSizeMismatched(int tokenID);

    void load_entity_150(vyr::io::Reader& reader);
    void load_solid_entity_150(vyr::io::Reader& reader);
    void load_solid_faces(vyr::io::Reader& reader, const TokenHead& head);
    void load_solid_150(vyr::io::Reader& reader);
    void load_light_150(vyr::io::Reader& reader);
    void load_beam_150(vyr::io::Reader& reader);
    void load_column_150(vyr::io::Reader& reader);
    void load_group_150(vyr::io::Reader& reader);
    void load_pathlight_150(vyr::io::Reader& reader);
    void load_wall3_150(vyr::io::Reader& reader);
    void load_project_information(vyr::io::Reader& reader);
    void load_2dview(vyr::io::Reader& reader);
    void load_blueprint_state(vyr::io::Reader& reader);
    void load_touring(vyr::io::Reader& reader);
    void load_vyr_manger(vyr::io::Reader& reader);
    void load_anchor_manager(vyr::io::Reader& reader);
    void CVersionParser_load(vyr::io::Reader& reader);
    void load_anchor_entry(vyr::io::Reader& reader, const TokenHead& head);
    void load_touring_anchor(vyr::io::Reader& reader, const TokenHead& head);

    vyr::D3DXVECTOR3 m_ViewPos{0.0f, 0.0f, 0.0f};
    float m_fViewA = 0.0f;
    float m_fViewB = 0.0f;
    float m_fViewC = 0.0f;
    vyr::CVYR* m_pVYR = nullptr;
    uint32_t m_Version[4] = {};
    uint32_t m_FormatVersion = 0;
    std::vector<QTAAnchor> m_TouringAnchors;

    SceneGraphLoader m_LoadSceneGraph;
    uint32_t m_AnnouncedAnchors = 0;  // of the touring record being read
};
