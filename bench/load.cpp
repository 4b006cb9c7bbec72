// Loading: PCD clouds, big meshes with and without stored welded positions, and scenes of many
// meshes, each against the simplest program that does the same reading.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/bench_program.h"
#include "bench/support/files.h"
#include "bench/support/ratio_report.h"
#include "bench/support/scenes.h"
#include "vyr/types/light.h"

namespace bench {
namespace {

constexpr uint32_t kPoints = 1'000'000;
constexpr int kRepetitions = 7;

// Points at the BenchProgram on main's stack and doesn't own it. It is null until main sets it,
// and TheEngine and DataPath dereference it unchecked, so neither may run before that.
BenchProgram* g_Program = nullptr;

Engine& TheEngine() {
    return g_Program->engine;
}
std::filesystem::path DataPath(std::string_view name) {
    return g_Program->folder / name;
}

// ---- PCD -------------------------------------------------------------------------------------

const std::filesystem::path& PcdFile() {
    // The static is initialised on the first call, so the cloud is written once and the engine and
    // the baseline parse the same bytes. The first call needs g_Program set, because DataPath
    // reads its folder.
    static const std::filesystem::path path = WriteCloudFile(DataPath("cloud.pcd"), kPoints);
    return path;
}

void PcdLoadEngine(benchmark::State& state) {
    const std::filesystem::path& path = PcdFile();
    TheEngine().Clear();
    vyr::CVYR& context = TheEngine().Context();
    // One untimed load first, as for the meshes.
    static_cast<void>(context.LoadPCDFile(path.string(), true, false, &context));  // the root's
    TheEngine().Clear();
    for (auto _ : state) {
        vyr::CVYRNode* cloud = context.LoadPCDFile(path.string(), true, false, &context);
        // GL calls may return before their work is done. Waiting here puts whatever the load
        // handed to the GL inside the timed part.
        glFinish();
        if (cloud == nullptr) state.SkipWithError("the cloud was refused");
        state.PauseTiming();
        TheEngine().Clear();
        state.ResumeTiming();
    }
}

struct CloudPoint {
    float x, y, z;
    uint32_t color;
};

// A newline is not a blank here, so this stops at the end of a line. from_chars then matches
// nothing and leaves both the pointer and the field alone, so a short line keeps zeros in its last
// fields instead of taking numbers from the next line.
const char* SkipBlanks(const char* p, const char* end) {
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
    return p;
}

// Reads the file, finds the body after the DATA line and parses four numbers per line.
void PcdLoadBaseline(benchmark::State& state) {
    const std::filesystem::path& path = PcdFile();
    FileBytes text;
    // This untimed read makes the buffer large enough, so the timed reads of the same file reuse
    // it and pay for no allocation.
    ReadWholeInto(path, text);
    for (auto _ : state) {
        ReadWholeInto(path, text);
        const std::string_view view(text.data.get(), text.size);
        // The leading newline ties each match to the start of a line. The two patterns are 12 and
        // 8 characters long, which is where the + 12 and + 8 below come from: they step to the
        // first body line and to the first digit of the count.
        const size_t data = view.find("\nDATA ascii\n");
        const size_t points = view.find("\nPOINTS ");
        if (data == std::string_view::npos || points == std::string_view::npos) {
            state.SkipWithError("no body");
            break;
        }
        size_t count = 0;
        std::from_chars(view.data() + points + 8, view.data() + view.size(), count);
        std::vector<CloudPoint> cloud;
        // Reserving the header's count keeps push_back from reallocating, and the loop below stops
        // at that count even if more lines follow.
        cloud.reserve(count);
        const char* p = view.data() + data + 12;
        const char* const end = view.data() + view.size();
        while (p < end && cloud.size() < count) {
            CloudPoint point{};
            float rgb = 0.0f;
            for (float* field : {&point.x, &point.y, &point.z, &rgb}) {
                p = SkipBlanks(p, end);
                p = std::from_chars(p, end, *field).ptr;
            }
            // The colour is stored as the text of a float whose bits are the packed integer, so
            // the bits are copied. A numeric conversion would turn the tiny values into 0.
            point.color = std::bit_cast<uint32_t>(rgb);
            cloud.push_back(point);
            // Drops the rest of the line and the newline itself, so the next point starts on a
            // fresh line. The end is tested before each step, so a last line without a newline is
            // fine too.
            while (p != end && *p++ != '\n') {
            }
        }
        benchmark::DoNotOptimize(cloud.data());
        if (cloud.size() != count) state.SkipWithError("points missing");
    }
}

// ---- Big meshes ------------------------------------------------------------------------------

// A file of one big mesh and where its vertex and index blocks lie in it.
struct MeshFile {
    std::filesystem::path path;
    size_t vertexOffset = 0;
    size_t vertexBytes = 0;
    size_t indexOffset = 0;
    size_t indexBytes = 0;
};

// Builds one sheet in the engine, saves it, then finds where the saved file holds the vertex and
// index bytes of the pool's unit. It empties the engine before and after, so nothing loaded
// earlier survives a call, and it throws if a step fails.
MeshFile WriteMeshFile(std::string_view name, int rows, int columns, bool storeWeld) {
    Engine& engine = TheEngine();
    engine.Clear();
    vyr::CVYR& context = engine.Context();
    const MeshData mesh = Sheet(rows, columns, 4.0f, 3.0f, -3.0f);
    std::unique_ptr<vyr::CVYRShape> shape = Engine::NewMesh(mesh);
    shape->SetMaterial(Material(0.8f, 0.7f, 0.6f), false);
    // AddChild gets the bare pointer while the unique_ptr still owns the mesh, so a refused mesh
    // is freed when the throw unwinds. Ownership is let go only after success.
    if (!context.AddChild(shape.get())) throw std::runtime_error("the mesh was refused");
    static_cast<void>(shape.release());  // the root's now
    vyr::GEOMETRY_UNIT unit;
    if (!context.GetGeomUnitFromGeomPool(0, unit)) throw std::runtime_error("no unit");
    // Only the copy has its flag cleared, and it goes back to the pool before the save. This is
    // what sets the plain files apart from the welded one. unit itself stays as fetched for the
    // search below.
    if (!storeWeld) {
        vyr::GEOMETRY_UNIT plain = unit;
        plain.bShadowReady = 0;
        context.SetGeomUnitToGeomPool(0, plain);
    }
    MeshFile file;
    file.path = DataPath(name);
    if (!engine.Save(file.path)) throw std::runtime_error("the mesh file was not written");
    const FileBytes bytes = ReadWhole(file.path);
    const std::span<const uint8_t> vertices(unit.Vertices.data(), unit.Vertices.size());
    // The length comes from the index count and width, not from the size of the array: 3,000,000
    // indices of 4 bytes would give 12,000,000 bytes. Both spans look into unit and must hold at
    // least 256 bytes for first(256).
    const std::span<const uint8_t> indices(unit.Indices.data(),
                                           static_cast<size_t>(unit.IdxCount) * unit.IdxSize);
    file.vertexOffset = FindBlock(bytes.Span(), vertices.first(256));
    file.vertexBytes = vertices.size();
    // The search starts behind the vertex block, so vertex bytes that happen to look like indices
    // can't match. FindBlock counts from the start of the subspan, hence the sum: a vertex block
    // at 100 of 3200 bytes and a match at 40 give 3340.
    file.indexOffset =
        file.vertexOffset + file.vertexBytes +
        FindBlock(bytes.Span().subspan(file.vertexOffset + file.vertexBytes), indices.first(256));
    file.indexBytes = indices.size();
    engine.Clear();
    return file;
}

const MeshFile& WeldedMeshFile() {
    static const MeshFile file = WriteMeshFile("welded.vexm", 500, 1000, true);
    return file;
}
const MeshFile& PlainMeshFile() {
    static const MeshFile file = WriteMeshFile("plain.vexm", 500, 1000, false);
    return file;
}
// 250 x 200 cells are 50,000, a tenth of the 500,000 in PlainMeshFile, so weld_growth compares the
// same work at two sizes.
const MeshFile& SmallPlainMeshFile() {
    static const MeshFile file = WriteMeshFile("plain_small.vexm", 250, 200, false);
    return file;
}

// One load before the repetitions and each between them, untimed: every repetition finds the
// file in the page cache and the heap that the last load gave back, as the baseline does.
void LoadMesh(benchmark::State& state, const MeshFile& file) {
    TheEngine().Clear();
    if (!TheEngine().Load(file.path)) state.SkipWithError("the mesh file was refused");
    glFinish();
    TheEngine().Clear();
    for (auto _ : state) {
        const bool loaded = TheEngine().Load(file.path);
        glFinish();
        if (!loaded) state.SkipWithError("the mesh file was refused");
        state.PauseTiming();
        TheEngine().Clear();
        state.ResumeTiming();
    }
}

// Reads the whole file, the bytes the engine reads, into one buffer kept for every repetition
// (read once before them), and uploads its two blocks; with sort, also orders the vertex
// positions.
void LoadMeshBaseline(benchmark::State& state, const MeshFile& file, bool sort) {
    TheEngine().Clear();
    FileBytes bytes;
    ReadWholeInto(file.path, bytes);
    for (auto _ : state) {
        ReadWholeInto(file.path, bytes);
        // The index block lies behind the vertex block, so its end bounds both and one test covers
        // the pointers used below. A failed read leaves size at 0 and ends here as well.
        if (bytes.size < file.indexOffset + file.indexBytes) {
            state.SkipWithError("the file is cut short");
            break;
        }
        GLuint buffers[2] = {};
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(file.vertexBytes),
                     bytes.data.get() + file.vertexOffset, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(file.indexBytes),
                     bytes.data.get() + file.indexOffset, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        if (sort) {
            using Position = std::array<float, 3>;
            // One position per vertex. The loop below steps by the whole Vertex but copies only
            // its first three floats, with memcpy because the source is a plain byte buffer.
            std::vector<Position> positions(file.vertexBytes / sizeof(Vertex));
            const char* vertex = bytes.data.get() + file.vertexOffset;
            for (Position& p : positions) {
                std::memcpy(p.data(), vertex, sizeof p);
                vertex += sizeof(Vertex);
            }
            // Arrays compare by x, then y, then z, so equal positions end up side by side, which
            // is the costly part of finding duplicates.
            std::sort(positions.begin(), positions.end());
            benchmark::DoNotOptimize(positions.data());
        }
        glFinish();
        state.PauseTiming();
        // Deleting the buffers is left untimed, as Clear is in LoadMesh, so that both sides time
        // loading alone.
        glDeleteBuffers(2, buffers);
        state.ResumeTiming();
    }
}

// ---- Many meshes -----------------------------------------------------------------------------

// count cubes, each with its own geometry, in a grid that the camera sees whole, under one
// group lit by one light.
std::filesystem::path WriteSceneFile(int count) {
    Engine& engine = TheEngine();
    engine.Clear();
    vyr::CVYR& context = engine.Context();
    auto* light = new vyr::CVYRLight(vyr::_VYRLIGHTTYPE::Directional, {0.0f, 0.0f, 0.0f},
                                     {0.3f, -0.4f, -1.0f});  // NOLINT: handed to the root
    context.AddChild(light);
    auto* group = new vyr::CVYRNode();  // NOLINT: handed to the root
    std::vector<std::unique_ptr<vyr::CVYRShape>> cubes;
    for (int i = 0; i < count; ++i) {
        // 50,000 cubes make 250 columns and 200 rows, and 5,000 make 100 columns and 50 rows. The
        // division for rows rounds up, so a partly filled last row still gets its place.
        const int columns = count >= 10000 ? 250 : 100;
        const int rows = (count + columns - 1) / columns;
        // The half puts each cube in the middle of its cell. With 250 columns the first x is
        // 0.002, which the line building the cube turns into (0.002 - 0.5) * 60 = -29.88.
        const float x = (static_cast<float>(i % columns) + 0.5f) / static_cast<float>(columns);
        const int row = i / columns;
        const float y = (static_cast<float>(row) + 0.5f) / static_cast<float>(rows);
        std::unique_ptr<vyr::CVYRShape> cube =
            Engine::NewMesh(Cube(0.08f, {(x - 0.5f) * 60.0f, (y - 0.5f) * 45.0f, -60.0f}));
        cube->SetMaterial(Material(0.3f, 0.6f, 0.9f), false);
        cubes.push_back(std::move(cube));
    }
    Engine::AdoptChildren(*group, std::move(cubes));
    context.AddChild(group);
    // The light is a child of the root and is also registered with the group, so both refer to the
    // same object.
    group->AddLight(light);
    std::filesystem::path path = DataPath("scene_" + std::to_string(count) + ".vexm");
    if (!engine.Save(path)) throw std::runtime_error("the scene file was not written");
    engine.Clear();
    return path;
}

void LoadAndDrawScene(benchmark::State& state, int count) {
    static std::map<int, std::filesystem::path> files;
    // Each scene is written on the first run for its count, ahead of the timed loop, and found in
    // the map by later repetitions.
    if (!files.contains(count)) files[count] = WriteSceneFile(count);
    TheEngine().Clear();
    float clock = 0.0f;
    for (auto _ : state) {
        const bool loaded = TheEngine().Load(files[count]);
        // The frame is part of the timed work, so anything the engine puts off until a scene is
        // first drawn counts as loading. RegisterRuns asks for one iteration, so the clock is
        // 0.016 here in every repetition.
        TheEngine().Frame(clock += 0.016f);
        if (!loaded) state.SkipWithError("the scene file was refused");
        state.PauseTiming();
        TheEngine().Clear();
        state.ResumeTiming();
    }
}

// Timed on the benchmark's thread, where reading and uploading happen, unless the run also
// draws.
void Register(const char* name, void (*function)(benchmark::State&), bool draws = false) {
    RegisterRuns(name, function, kRepetitions, draws);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    BenchProgram program;
    // Must be set before RunAndReport, as the benchmark bodies reach the engine through it.
    g_Program = &program;
    Register("pcd_load/engine", PcdLoadEngine);
    Register("pcd_load/baseline", PcdLoadBaseline);
    // The file is an argument of LoadMesh, so it is written before the timed loop is entered.
    Register("mesh_load/engine", [](benchmark::State& s) { LoadMesh(s, WeldedMeshFile()); });
    Register("mesh_load/baseline",
             [](benchmark::State& s) { LoadMeshBaseline(s, WeldedMeshFile(), false); });
    Register("mesh_weld/engine", [](benchmark::State& s) { LoadMesh(s, PlainMeshFile()); });
    Register("mesh_weld/baseline",
             [](benchmark::State& s) { LoadMeshBaseline(s, PlainMeshFile(), true); });
    Register("weld_growth/100k", [](benchmark::State& s) { LoadMesh(s, SmallPlainMeshFile()); });
    Register(
        "scene_growth/50000", [](benchmark::State& s) { LoadAndDrawScene(s, 50000); }, true);
    Register(
        "scene_growth/5000", [](benchmark::State& s) { LoadAndDrawScene(s, 5000); }, true);
    // The last two rows set the engine against itself at ten times the triangles and ten times the
    // meshes, where strictly linear work would give a ratio of 10.
    return RunAndReport(argc, argv,
                        {{"pcd_load", "pcd_load/engine", "pcd_load/baseline", 1.25},
                         {"mesh_load", "mesh_load/engine", "mesh_load/baseline", 2.0},
                         {"mesh_weld", "mesh_weld/engine", "mesh_weld/baseline", 1.5},
                         {"weld_growth", "mesh_weld/engine", "weld_growth/100k", 20.0},
                         {"scene_growth", "scene_growth/50000", "scene_growth/5000", 15.0}});
}
