// The scene-graph file: header, optional icon, the node tree breadth first, the pool section.

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/context/id_allocator.h"
#include "vyr/context/node_factory.h"
#include "vyr/context/record_tags.h"
#include "vyr/image/decoders.h"
#include "vyr/io/file.h"
#include "vyr/io/reader.h"
#include "vyr/io/records.h"
#include "vyr/io/writer.h"
#include "vyr/node/key_editing.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"
#include "vyr/util/log.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

namespace {

using io::RecordResult;

// The load progress: the bytes consumed since the header, reported after each node and each pool
// entry.
struct LoadProgress {
    CVYR& context;
    const io::Reader& reader;
    uint64_t start = 0;

    void operator()() const {
        const uint64_t read = reader.Position() - start;
        context.m_ReadCount = static_cast<int32_t>(std::min<uint64_t>(read, INT32_MAX));
        context.ReportFileLoadProgress();
    }
};

// A failed merge destroys what it read: the meshes first let go of the IDs they read, which may
// be the scene's own units' IDs, so that only the file's units lose references.
void DropPoolReferences(CVYRNode* top) {
    std::vector<CVYRNode*> pending{top};
    while (!pending.empty()) {
        CVYRNode* node = pending.back();
        pending.pop_back();
        if (auto* shape = dynamic_cast<CVYRShape*>(node)) {
            shape->m_GeomID = -1;
            shape->m_bGeomRegistered = false;
            for (TEX_DESC* desc : {&shape->m_TexDesc, &shape->m_BumpDesc, &shape->m_EnvDesc}) {
                desc->TexID = -1;
            }
        }
        for (const auto& child : node->Children()) pending.push_back(child.get());
    }
}

// Reads the node tree below the load target, breadth first: for every node in the order reached,
// its children in child-list order, each its type word and its record lists. The target's
// top-level nodes are collected in topLevel and attached only when the whole file has been read.
bool ReadNodeTree(CVYR& context, io::Reader& reader, const LoadProgress& progress, int32_t topCount,
                  std::vector<std::unique_ptr<CVYRNode>>& topLevel, uint32_t& maxID) {
    struct Pending {
        CVYRNode* node = nullptr;
        int32_t children = 0;
        int depth = 0;
    };
    CVYRNode* target = context.m_pLoadTarget;
    std::deque<Pending> queue{{target, topCount, 0}};
    while (!queue.empty()) {
        const Pending parent = queue.front();
        queue.pop_front();
        if (parent.children > 0 && parent.node->m_bLeaf) {
            VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSceneGraphFile() => A leaf node has children!");
            return false;
        }
        if (parent.children > 0 && parent.depth >= kMaxTreeDepth) {
            VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSceneGraphFile() => The node tree is too deep!");
            return false;
        }
        for (int32_t i = 0; i < parent.children; ++i) {
            int32_t code = 0;
            if (!reader.Read(code)) return false;
            // A root below the root would make a new context the current one. A class the
            // factory does not know cannot be passed over: the number of its lists is unknown.
            std::unique_ptr<CVYRNode> node(
                code != static_cast<int32_t>(NodeType::Root) ? VYR_CreateNewNode(code) : nullptr);
            if (node == nullptr) {
                VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSceneGraphFile() => Unsupported class type %d!",
                            code);
                return false;
            }
            if (!node->LoadEntireData(reader)) {
                // Its pool IDs are the file's: they must not release a unit of the scene.
                DropPoolReferences(node.get());
                return false;
            }
            // A merged node keeps the ID it was made with, which may be none.
            if (context.m_bMergeLoading && node->GetID() == kNoNodeID) {
                DropPoolReferences(node.get());
                VYR_ReportNoNodeID("CVYR->LoadSceneGraphFile()");
                return false;
            }
            maxID = std::max(maxID, node->GetID());
            CVYRNode* child = node.get();
            if (parent.node == target) {
                topLevel.push_back(std::move(node));
            } else if (parent.node->AddChildForLoading(child)) {
                static_cast<void>(node.release());  // the parent owns it now
            } else {
                return false;
            }
            queue.push_back({child, child->m_ChildCount, parent.depth + 1});
            progress();
        }
    }
    return true;
}

// An older file's pool section that stopped short keeps the units it read, each complete. What
// the file's nodes hold of the units it did not read must name none, since a later unit could be
// given such an ID: a merge drops the pairs of those units (references without a pair become
// -1), a replacing load the references themselves.
void DropUnreadPoolReferences(CVYR& context,
                              const std::vector<std::unique_ptr<CVYRNode>>& topLevel) {
    if (context.m_bMergeLoading) {
        std::erase_if(context.m_GeomIDMapping, [&context](const ID_MAPPING& pair) {
            return context.FindIdxFromGeomPool(pair.NewID) < 0;
        });
        std::erase_if(context.m_TexIDMapping, [&context](const ID_MAPPING& pair) {
            return context.FindIdxFromTexPool(pair.NewID) < 0;
        });
        return;
    }
    std::vector<CVYRNode*> pending;
    pending.reserve(topLevel.size());
    for (const std::unique_ptr<CVYRNode>& node : topLevel) pending.push_back(node.get());
    while (!pending.empty()) {
        CVYRNode* node = pending.back();
        pending.pop_back();
        if (auto* shape = dynamic_cast<CVYRShape*>(node)) {
            if (context.FindIdxFromGeomPool(shape->m_GeomID) < 0) {
                shape->m_GeomID = -1;
                shape->m_bGeomRegistered = false;
            }
            for (TEX_DESC* desc : {&shape->m_TexDesc, &shape->m_BumpDesc, &shape->m_EnvDesc}) {
                if (context.FindIdxFromTexPool(desc->TexID) < 0) desc->TexID = -1;
            }
        }
        for (const auto& child : node->Children()) pending.push_back(child.get());
    }
}

// The pool section: files newer than the fixed form have tagged records up to an end record;
// older ones exactly one geometry record and one texture record, whose failures do not fail the
// load: the scene shows without what they could not read.
bool ReadPoolSection(CVYR& context, io::Reader& reader, const LoadProgress& progress,
                     const std::vector<std::unique_ptr<CVYRNode>>& topLevel) {
    SceneSections& sections = context.Sections();
    const auto readRecord = [&](PoolTag tag, int32_t size) {
        const bool textures = tag == PoolTag::Textures;
        int32_t& nextID = textures ? context.m_NextTexID : context.m_NextGeomID;
        // Filled by merge loads alone; sounds keep no table.
        std::vector<ID_MAPPING>& mapping =
            textures ? context.m_TexIDMapping : context.m_GeomIDMapping;
        const PoolLoad load{context.m_FileHeader.dwVersion, context.m_bMergeLoading, nextID,
                            mapping, [&progress] { progress(); }};
        return sections.LoadPoolRecord(reader, tag, size, load);
    };
    if (context.m_FileHeader.dwVersion > kVersionOfFixedPools) {
        return io::ReadRecordList<int32_t>(reader, [&](int32_t tag, int32_t size) {
            switch (static_cast<PoolTag>(tag)) {
                case PoolTag::Geometry:
                case PoolTag::Textures:
                case PoolTag::Sounds: return readRecord(static_cast<PoolTag>(tag), size);
                default: return RecordResult::Unknown;
            }
        });
    }
    bool complete = true;
    for (const PoolTag tag : {PoolTag::Geometry, PoolTag::Textures}) {
        // The heads of the fixed form are not checked: their order is. After a failure the
        // reader refuses every further read, so nothing past it is taken for a section.
        int32_t head[2] = {};
        if (!reader.Read(head)) {
            complete = false;
            break;
        }
        switch (readRecord(tag, head[1])) {
            case RecordResult::Read: break;
            case RecordResult::Unknown:
                if (head[1] < 0 || !reader.Skip(static_cast<size_t>(head[1]))) complete = false;
                break;
            case RecordResult::Failed: complete = false; break;
        }
    }
    if (!complete) {
        VYR_LOG_ERR(
            "VYR WarnMsg: CVYR->LoadSceneGraphFile() => The pool section is damaged; the scene "
            "loads without what could not be read!");
        DropUnreadPoolReferences(context, topLevel);
    }
    return true;
}

// The icon file given to the saver, with its size in pixels.
struct Icon {
    VYR_ICON_IMAGE_DESC desc;
    std::vector<uint8_t> data;
};

bool ReadIcon(const std::string& path, _VYR_IMG_FILE_FORMAT format, Icon& icon) {
    const io::UniqueFile file = io::OpenForReading(path);
    if (file == nullptr) return false;
    io::Reader reader(file.get());
    if (reader.Remaining() > static_cast<uint64_t>(INT32_MAX) ||
        !reader.ReadBytes(icon.data, static_cast<size_t>(reader.Remaining()))) {
        return false;
    }
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t components = 0;
    const auto size = static_cast<int32_t>(icon.data.size());
    int decoded = 0;
    switch (format) {
        case _VYR_IMG_FILE_FORMAT::Jpeg:
            decoded = load_jpeg(icon.data.data(), size, &pixels, &width, &height, &components);
            break;
        case _VYR_IMG_FILE_FORMAT::Bmp:
            decoded = load_bmp(icon.data.data(), size, &pixels, &width, &height, &components);
            break;
        case _VYR_IMG_FILE_FORMAT::None: break;
    }
    const ImagePixels owned(pixels);
    if (decoded != 1) return false;
    icon.desc = VYR_ICON_IMAGE_DESC{format, static_cast<uint32_t>(icon.data.size()),
                                    static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    return true;
}

// The root of a merged file: its base record goes to a stand-in, so that the live root keeps its
// own; of it the loader keeps the child count and the lights. Then the root record's merge form.
bool ReadMergedRoot(CVYR& context, io::Reader& reader, int32_t& childCount,
                    std::vector<NODE_INFO>& lights) {
    context.m_LegacyHMapID = context.m_FileHeader.dwVersion <= kVersionOfOneHMap
                                 ? context.Sections().FindEmptyHMap()
                                 : -1;
    {
        // The stand-in is never registered and gives its ID back; the pair that its record
        // entered names no node of the scene.
        const uint32_t counter = CVYRNode::m_IDCount;
        CVYRNode root(true);
        CVYRNode::m_IDCount = counter;
        const bool read = root.LoadLocalData(reader);
        CVYR::ResetIDMappingTable(context.m_NodeIDMapping);
        if (!read) return false;
        childCount = root.m_ChildCount;
        lights = std::move(root.m_LightList);
    }
    return context.CVYR::LoadLocalData(reader);
}

// Before a merged file's own references are mapped: an entry of a node list that names no node
// of the file is dropped, as it would otherwise name whatever node of the scene has that ID.
void DropForeignReferences(const std::vector<CVYRNode*>& tops,
                           const std::vector<ID_MAPPING>& table) {
    std::unordered_set<uint32_t> own;
    own.reserve(table.size());
    for (const ID_MAPPING& pair : table) own.insert(static_cast<uint32_t>(pair.OldID));
    const auto foreign = [&own](const NODE_INFO& entry) { return !own.contains(entry.ID); };
    std::vector<CVYRNode*> pending(tops.begin(), tops.end());
    while (!pending.empty()) {
        CVYRNode* node = pending.back();
        pending.pop_back();
        std::erase_if(node->m_LightList, foreign);
        std::erase_if(node->m_ReflectList, foreign);
        for (const auto& child : node->Children()) pending.push_back(child.get());
    }
}

// What a merge changes outside the nodes it reads, kept to be given back when it fails.
struct MergeUndo {
    size_t geometry = 0;
    size_t textures = 0;
    size_t sounds = 0;
    int32_t soundSerial = 0;
    std::vector<HMAP_UNIT> hmaps;
    size_t occluders = 0;
    int32_t nextGeomID = 0;
    int32_t nextTexID = 0;
    uint32_t idCount = 0;

    explicit MergeUndo(CVYR& context)
        : geometry(context.m_GeomPool.Size()),
          textures(context.m_TexPool.Size()),
          sounds(context.m_SoundPool.Files().size()),
          soundSerial(context.m_SoundPool.m_SoundTempSerial),
          hmaps(context.m_HMapPool.Snapshot()),
          occluders(context.m_OccluderList.Units().size()),
          nextGeomID(context.m_NextGeomID),
          nextTexID(context.m_NextTexID),
          idCount(CVYRNode::m_IDCount) {}

    // The file's nodes are gone by now.
    void Apply(CVYR& context) {
        context.m_GeomPool.Truncate(geometry);
        context.m_TexPool.Truncate(textures);
        context.m_SoundPool.Truncate(sounds);
        context.m_SoundPool.m_SoundTempSerial = soundSerial;
        context.m_HMapPool.Restore(std::move(hmaps));
        context.m_HMapPool.IDMapping().clear();
        if (context.m_OccluderList.Units().size() > occluders) {
            context.m_OccluderList.Units().resize(occluders);
        }
        context.m_NextGeomID = nextGeomID;
        context.m_NextTexID = nextTexID;
        CVYRNode::m_IDCount = idCount;
    }
};

// A merge load after the header: the file's nodes join the target, with new IDs and their own
// pool units, and the file's references are mapped through the merge's tables. Nothing of the
// scene is changed until the whole file has been read; a file that fails leaves it as it was.
bool MergeSceneGraphFile(CVYR& context, io::Reader& reader, const LoadProgress& progress) {
    CVYRNode* target = context.m_pLoadTarget;
    const auto resetTables = [&context] {
        CVYR::ResetIDMappingTable(context.m_NodeIDMapping);
        CVYR::ResetIDMappingTable(context.m_GeomIDMapping);
        CVYR::ResetIDMappingTable(context.m_TexIDMapping);
    };
    resetTables();
    context.m_HMapPool.IDMapping().clear();
    MergeUndo undo(context);
    context.m_MergeOccluderStart = undo.occluders;

    std::vector<std::unique_ptr<CVYRNode>> topLevel;
    std::vector<CVYRNode*> added;  // what this file brought, once the target owns it
    std::vector<NODE_INFO> rootLights;
    bool ok = false;
    {
        const ScopedValue loading(context.m_bLoading, true);
        int32_t topCount = 0;
        uint32_t maxID = 0;  // new nodes keep the IDs they took
        ok = ReadMergedRoot(context, reader, topCount, rootLights) &&
             ReadNodeTree(context, reader, progress, topCount, topLevel, maxID) &&
             ReadPoolSection(context, reader, progress, topLevel);
        progress();
        if (ok) {
            // The tree reader refused children under a leaf, the target included, so that every
            // new node finds its place.
            const size_t first = target->GetChildListSize();
            for (std::unique_ptr<CVYRNode>& node : topLevel) {
                if (target->AddChildForLoading(node.get())) {
                    static_cast<void>(node.release());  // the target owns it now
                } else {
                    DropPoolReferences(node.get());
                }
            }
            topLevel.clear();
            for (size_t n = first; n < target->GetChildListSize(); ++n) {
                added.push_back(target->GetChild(n));
            }
            const ScopedValue<CVYRNode*> updateRoot(context.m_IDUpdateRoot, target);
            DropForeignReferences(added, context.m_NodeIDMapping);
            // Every reference the file brought is remapped through the one table.
            const ScopedIDTableIndex index(context.m_NodeIDMapping);
            for (CVYRNode* node : added) node->UpdateEntireNodeID();
            context.CVYR::UpdateNodeID();
            context.UpdateGeomIDForLoadingMerge(added);
            context.UpdateTexIDForLoadingMerge(added);
            std::erase_if(rootLights, [&context](NODE_INFO& light) {
                return !CVYR::RefreshID(context.m_NodeIDMapping, light);
            });
        } else {
            for (const std::unique_ptr<CVYRNode>& node : topLevel) DropPoolReferences(node.get());
            topLevel.clear();
        }
    }
    resetTables();
    if (!ok) {
        undo.Apply(context);
        VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSceneGraphFile() => The scene file is damaged!");
        return false;
    }
    if (static_cast<uint32_t>(context.m_ReadCount) != context.m_FileHeader.dwFileLength) {
        VYR_LOG_ERR(
            "VYR WarnMsg: CVYR->LoadSceneGraphFile() => The file length in the header is not the "
            "length read!");
    }
    for (CVYRNode* node : added) {
        context.ConnectNodeAndLight(node);
        // A merged mirror, like a loaded one, reflects neither itself nor its own line.
        node->CheckReflectionObjList();
        // The sound files read from the file gain their references here.
        CVYRNode::CreateSoundObj(node);
    }
    // The lights of the file's root lit its whole scene: now they light the target.
    for (NODE_INFO& entry : rootLights) {
        if (auto* light = dynamic_cast<CVYRLight*>(VYR_GetSafeNodePtr(entry))) {
            target->AddLight(light);
        }
    }
    target->m_ChildCount = static_cast<int32_t>(target->GetChildListSize());
    context.m_ChildCount = static_cast<int32_t>(context.GetChildListSize());
    context.m_FileHeader = VYR_FILE_HEADER{};
    target->ReportBoundChanged();
    return true;
}

// The host's GL state around the GL work of a load (buffers, uploads, the nodes' own objects),
// unless a bracket of the caller already holds it: the save area is one level deep.
class ScopedLoadGLStates {
public:
    explicit ScopedLoadGLStates(CVYR& context)
        : m_Context(context), m_bSaved(!context.m_bGLStateSaved) {
        if (m_bSaved) m_Context.SaveGLStates();
    }
    ~ScopedLoadGLStates() {
        if (m_bSaved) m_Context.RestoreGLStates();
    }
    ScopedLoadGLStates(const ScopedLoadGLStates&) = delete;
    ScopedLoadGLStates& operator=(const ScopedLoadGLStates&) = delete;

private:
    CVYR& m_Context;
    bool m_bSaved;
};

bool PatchWord(io::Writer& writer, uint64_t position, uint64_t value) {
    if (value > UINT32_MAX) return writer.Fail();
    return writer.PatchInt32(position, static_cast<int32_t>(static_cast<uint32_t>(value)));
}

}  // namespace

// ---- File information ----------------------------------------------------------------------

bool CVYR::GetFileInfo(io::Reader& reader, VYR_FILE_INFO& info, VYR_FILE_HEADER* header) {
    VYR_FILE_HEADER read;
    const bool whole = reader.Read(read);
    m_FileHeader = whole ? read : VYR_FILE_HEADER{};
    if (header != nullptr) {
        *header = m_FileHeader;
    }
    if (!whole || m_FileHeader.dwMagic != kSceneFileMagic) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->GetFileInfo() => Incorrect file format!");
        return false;
    }
    info = VYR_FILE_INFO{m_FileHeader.dwFormat, m_FileHeader.dwVersion, m_FileHeader.dwFileLength,
                         m_FileHeader.bReserved, m_FileHeader.fUserValue};
    return true;
}

bool CVYR::GetFileInfo(std::FILE* file, VYR_FILE_INFO& info, VYR_FILE_HEADER* header) {
    const off_t start = ftello(file);
    bool ok = false;
    {
        io::Reader reader(file);
        ok = GetFileInfo(reader, info, header);
    }
    if (start >= 0) {
        fseeko(file, start, SEEK_SET);
    }
    return ok;
}

bool CVYR::GetFileInfo(const std::string& path, VYR_FILE_INFO& info, VYR_FILE_HEADER* header) {
    const io::UniqueFile file = io::OpenForReading(path);
    if (file == nullptr) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->GetFileInfo() => File not found!");
        return false;
    }
    return GetFileInfo(file.get(), info, header);
}

int32_t CVYR::ReportFileLoadProgress() const {
    if (m_FileHeader.dwFileLength == 0) return 0;
    return static_cast<int32_t>(static_cast<float>(m_ReadCount) /
                                static_cast<float>(m_FileHeader.dwFileLength) * 100.0f);
}

// ---- Loading ---------------------------------------------------------------------------------

bool CVYR::LoadSceneGraphFile(const std::string& path, bool merge, CVYRNode* parent, bool option,
                              bool keepOccluders) {
    m_bOpenedByPath = true;
    const ScopeExit closed([this] { m_bOpenedByPath = false; });
    const io::UniqueFile file = io::OpenForReading(path);
    if (file == nullptr) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSceneGraphFile() => File opened failed!");
        return false;
    }
    if (!LoadSceneGraphFile(file.get(), merge, parent, option, keepOccluders)) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSceneGraphFile() => Scene Graph loaded failed!");
        return false;
    }
    return true;
}

bool CVYR::LoadSceneGraphFile(std::FILE* file, bool merge, CVYRNode* parent, bool option,
                              bool keepOccluders) {
    io::Reader reader(file);
    return LoadSceneGraphFile(reader, merge, parent, option, keepOccluders);
}

bool CVYR::LoadSceneGraphFile(io::Reader& reader, bool merge, CVYRNode* parent, bool option,
                              bool keepOccluders) {
    if (m_bLoading) {
        VYR_LOG_ERR(
            "VYR ErrMsg: CVYR->LoadSceneGraphFile() => Can't load multiple scene-graph files at "
            "same time!");
        return false;
    }
    m_bMergeLoading = merge;
    m_bLoadOption = option;
    m_bKeepOccluders = keepOccluders;
    m_pLoadTarget = parent != nullptr ? parent : this;
    m_ReadCount = 0;
    const ScopeExit done([this] {
        m_bMergeLoading = false;
        m_pLoadTarget = nullptr;
    });

    if (m_FileHeader.dwMagic != kSceneFileMagic) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSceneGraphFile() => Not a vorn scene-graphs file!");
        return false;
    }
    if (!m_bInitialized) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSceneGraphFile() => Should call CVYR->Init() first!");
        return false;
    }
    if (m_FileHeader.dwFileLength == 0) {
        VYR_LOG_ERR(
            "VYR ErrMsg: CVYR->LoadSceneGraphFile() => Should call CVYR->GetFileInfo() first!");
        return false;
    }
    // Emptying the scene would destroy any other target.
    if (!merge && m_pLoadTarget != this) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSceneGraphFile() => A new scene is read into the root!");
        return false;
    }

    const LoadProgress progress{*this, reader, reader.Position()};
    VYR_FILE_HEADER header;
    VYR_ICON_IMAGE_DESC icon;
    int32_t firstType = -1;
    if (!reader.Read(header) ||
        (m_FileHeader.bIcon != 0 && (!reader.Read(icon) || !reader.Skip(icon.DataSize))) ||
        !reader.Read(firstType)) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSceneGraphFile() => The file is cut short!");
        return false;
    }
    if (firstType != static_cast<int32_t>(NodeType::Root)) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSceneGraphFile => The first class type is not CVYR!");
        return false;
    }
    if (merge) {
        const ScopedLoadGLStates glStates(*this);
        return MergeSceneGraphFile(*this, reader, progress);
    }
    ResetStatusForNonMergeLoading();
    const ScopedLoadGLStates glStates(*this);

    std::vector<std::unique_ptr<CVYRNode>> topLevel;
    bool ok = false;
    {
        const ScopedValue loading(m_bLoading, true);
        uint32_t maxID = 0;
        ok = LoadEntireData(reader);
        maxID = GetID();
        ok = ok && ReadNodeTree(*this, reader, progress, m_ChildCount, topLevel, maxID) &&
             ReadPoolSection(*this, reader, progress, topLevel);
        progress();
        if (ok) {
            for (std::unique_ptr<CVYRNode>& node : topLevel) {
                AddChildForLoading(node.release());
            }
            // New nodes must not take an ID that the file gave away.
            VYR_ReserveNodeID(m_IDCount, maxID);
        }
    }
    if (!ok) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSceneGraphFile() => The scene file is damaged!");
        topLevel.clear();
        ResetStatusForNonMergeLoading();
        return false;
    }
    if (static_cast<uint32_t>(m_ReadCount) != m_FileHeader.dwFileLength) {
        VYR_LOG_ERR(
            "VYR WarnMsg: CVYR->LoadSceneGraphFile() => The file length in the header is not the "
            "length read!");
    }
    m_ChildCount = static_cast<int32_t>(GetChildListSize());
    ConnectNodeAndLight(this);
    CheckReflectionObjList();
    // The pool entries read from the file gain their references here.
    CreateSoundObj(this);
    m_FileHeader = VYR_FILE_HEADER{};
    m_bBoundDirty = true;
    return true;
}

void CVYR::ResetStatusForNonMergeLoading() {
    // The root's own keys belong to the scene that goes; their sounds leave the pool with them.
    ClearKeyFrames(*this, &m_SoundPool, this);
    ReleaseChildren();
    m_ChildCount = 0;
    Sections().ResetForReplacingLoad();
    m_LightList.clear();
    if (m_pBkSound != nullptr) {
        Sections().RemoveSound(*m_pBkSound);
        m_pBkSound.reset();
    }
    m_NodeRegistry.Truncate(1);
    m_IDCount = GetID() + 1;
}

void CVYR::SetSceneSections(std::unique_ptr<SceneSections> sections) {
    m_pPoolSections = nullptr;
    m_pSceneSections =
        sections != nullptr ? std::move(sections) : std::make_unique<SkippedSections>();
}

// ---- Saving ----------------------------------------------------------------------------------

bool CVYR::SaveSceneGraphFile(const std::string& path, const std::string& iconPath, float value,
                              _VYR_IMG_FILE_FORMAT iconFormat) {
    io::ReplacingFile out;
    bool ok = out.Open(path);
    if (ok) {
        io::Writer writer(out.File());
        ok = SaveSceneGraphFile(writer, iconPath, value, iconFormat) && writer.Ok() && out.Commit();
    }
    if (!ok) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->SaveSceneGraphFile() => File saved failed!");
    }
    return ok;
}

bool CVYR::SaveSceneGraphFile(io::Writer& writer, const std::string& iconPath, float value,
                              _VYR_IMG_FILE_FORMAT iconFormat) {
    Icon icon;
    if (!iconPath.empty() && !ReadIcon(iconPath, iconFormat, icon)) {
        VYR_LOG_ERR(
            "VYR ErrMsg: CVYR->SaveSceneGraphFile() => The icon is not a JPEG or BMP file!");
        return false;
    }
    VYR_FILE_HEADER& header = m_FileHeader;
    header = VYR_FILE_HEADER{};
    header.dwFormat = m_FileFormat;
    header.dwVersion = m_FileVersion;
    header.dwHeaderSize = kSceneFileHeaderSize;
    header.dwMagic = kSceneFileMagic;
    header.dwWord20 = 1;
    header.fUserValue = value;
    header.bIcon = icon.data.empty() ? 0 : 1;

    Sections().BeginSave();
    const uint64_t headerPos = writer.Position();
    writer.Write(header);
    if (header.bIcon != 0) {
        writer.Write(icon.desc);
        writer.Write(icon.data.data(), icon.data.size());
    }
    std::deque<CVYRNode*> queue{this};
    while (!queue.empty() && writer.Ok()) {
        CVYRNode* node = queue.front();
        queue.pop_front();
        if (!node->SaveEntireData(writer)) break;
        for (const auto& child : node->Children()) {
            queue.push_back(child.get());
        }
    }
    SceneSections::SavedPositions pools;
    if (!writer.Ok() || !Sections().SavePoolSection(writer, pools)) {
        m_FileHeader = VYR_FILE_HEADER{};
        return false;
    }
    io::RecordWriter<int32_t>(writer).EndList();

    const uint64_t end = writer.Position();
    const uint64_t body = headerPos + kSceneFileHeaderSize;
    PatchWord(writer, headerPos + offsetof(VYR_FILE_HEADER, dwFileLength), end - headerPos);
    PatchWord(writer, headerPos + offsetof(VYR_FILE_HEADER, dwGeomOffset), pools.geometry - body);
    PatchWord(writer, headerPos + offsetof(VYR_FILE_HEADER, dwTexOffset), pools.textures - body);
    m_FileHeader = VYR_FILE_HEADER{};
    return writer.Ok();
}

bool CVYR::SaveSubSceneGraphFile(CVYRNode* node, const std::string& path,
                                 const std::string& iconPath, float value,
                                 _VYR_IMG_FILE_FORMAT iconFormat) {
    io::ReplacingFile out;
    bool ok = out.Open(path);
    if (ok) {
        io::Writer writer(out.File());
        ok = SaveSubSceneGraphFile(node, writer, iconPath, value, iconFormat) && writer.Ok() &&
             out.Commit();
    }
    if (!ok) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->SaveSubSceneGraphFile() => File saved failed!");
    }
    return ok;
}

bool CVYR::SaveSubSceneGraphFile(CVYRNode* node, io::Writer& writer, const std::string& iconPath,
                                 float value, _VYR_IMG_FILE_FORMAT iconFormat) {
    if (node == nullptr) return false;
    if (node == this) return SaveSceneGraphFile(writer, iconPath, value, iconFormat);
    // The node is lent to the root for this save alone: it stays in its parent's list at its
    // place, and the root's own children are set aside meanwhile. The height maps are put back
    // afterwards, since the save drops their members outside the subtree.
    std::vector<HMAP_UNIT> hmaps = m_HMapPool.Snapshot();
    ChildList own;
    ExchangeChildList(own);
    ChildList lent;
    lent.emplace_back(node);
    ExchangeChildList(lent);
    const ScopeExit restore([this, &own, &lent, &hmaps] {
        ExchangeChildList(lent);
        static_cast<void>(lent.front().release());  // its parent still owns it
        ExchangeChildList(own);
        m_ChildCount = static_cast<int32_t>(GetChildListSize());
        m_HMapPool.Restore(std::move(hmaps));
    });
    return SaveSceneGraphFile(writer, iconPath, value, iconFormat);
}

}  // namespace vyr
