// Frames: one big lit mesh and many lit cubes against bare GL with the same program and
// buffers, and frames of many animated meshes at two sizes.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/support/bare_draw.h"
#include "bench/support/bench_program.h"
#include "bench/support/ratio_report.h"
#include "bench/support/scenes.h"
#include "vyr/gl/caps.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/light.h"

namespace bench {
namespace {

// Passed to RegisterRuns for every benchmark of this program, so an engine run and its baseline
// are repeated equally often.
constexpr int kRepetitions = 7;
// One pass of a timed loop draws this many frames, so a reported time covers ten frames. Engine
// and baseline loops share the number, which keeps their ratio a comparison of equal work.
constexpr int kFramesPerRun = 10;

// Points at a local of main, set before any benchmark is registered. TheEngine dereferences it
// unchecked, so nothing may ask for the engine earlier.
BenchProgram* g_Program = nullptr;

Engine& TheEngine() {
    return g_Program->engine;
}

// The baselines' counter of the pixels in which their picture differs from the engine's.
constexpr const char* kDifferingPixels = "differing_pixels";

// The state of the last program the next engine frame draws with.
ProgramState g_Captured;
// The post-render hook is a plain function without arguments, so its result travels through
// g_Captured.
void CaptureAfterFrame() {
    g_Captured = CaptureCurrentProgram();
}
// Draws one engine frame with the hook set and takes the hook off again, so timed frames do not
// pay for the capture. The frame's picture is still in the target on return, and the baselines
// read it from there before drawing anything themselves.
ProgramState CaptureFrame(float seconds) {
    TheEngine().Context().SetPostRender(&CaptureAfterFrame);
    TheEngine().Frame(seconds);
    TheEngine().Context().SetPostRender(nullptr);
    if (g_Captured.program == 0) throw std::runtime_error("the frame drew nothing");
    return g_Captured;
}

// The light is hung under the root, which owns it, and is also attached to the node it lights. The
// returned pointer does not own.
vyr::CVYRLight* AddLight(vyr::CVYRNode& lit) {
    auto* light = new vyr::CVYRLight(vyr::_VYRLIGHTTYPE::Directional, {0.0f, 0.0f, 0.0f},
                                     {0.3f, -0.4f, -1.0f});  // NOLINT: handed to the root
    TheEngine().Context().AddChild(light);
    lit.AddLight(light);
    return light;
}

// Tells how far the bare frame's picture is from the engine's; they should be the same. The
// count goes to the row, which is short while it is not 0.
void ComparePictures(const char* name, const std::vector<unsigned char>& engine,
                     benchmark::State& state) {
    // Reads back whatever was drawn last, so the bare frame has to be drawn just before this call,
    // and the engine's picture must have been saved before that.
    const long differing =
        CountDifferingPixels(engine, ReadTarget(TheEngine().Width(), TheEngine().Height()));
    if (differing != 0)
        std::fprintf(stderr, "%s: %ld pixels differ from the engine's\n", name, differing);
    state.counters[kDifferingPixels] = static_cast<double>(differing);
}

// The scene the engine holds: the repetitions of the benchmarks come in any order, and each
// builds its own scene when another one stands.
enum class Scene { None, BigMesh, Cubes, Animated1000, Animated10000 };
Scene g_Scene = Scene::None;

// True when the scene stands already; otherwise empties the engine for it.
bool Stands(Scene scene) {
    if (g_Scene == scene) return true;
    // Deletes the shapes of the previous scene, so g_BigMesh or the pointers in g_Cubes are stale
    // from here until their own set-up runs again. The new scene is recorded before it is built; a
    // caller that gets false must build it at once.
    TheEngine().Clear();
    g_Scene = scene;
    return false;
}

// ---- One big mesh ----------------------------------------------------------------------------

vyr::CVYRShape* g_BigMesh = nullptr;  // while Scene::BigMesh stands

void SetUpBigMesh() {
    if (Stands(Scene::BigMesh)) return;
    std::unique_ptr<vyr::CVYRShape> mesh = Engine::NewMesh(Sheet(500, 1000, 4.0f, 3.0f, -3.0f));
    mesh->SetMaterial(Material(0.8f, 0.7f, 0.6f), false);
    // Keeps a plain pointer before release() hands the mesh to the root; the baseline needs it to
    // find the mesh's buffers.
    g_BigMesh = mesh.get();
    TheEngine().Context().AddChild(mesh.release());
    AddLight(*g_BigMesh);
    // One frame is drawn during set-up so that first-frame work stays out of the timed loop.
    TheEngine().Frame(0.0f);
}

void FrameBigEngine(benchmark::State& state) {
    SetUpBigMesh();
    float clock = 0.0f;
    for (auto _ : state) {
        for (int f = 0; f < kFramesPerRun; ++f) TheEngine().Frame(clock += 0.016f);
    }
}

// Draws the engine's own buffers with the program and uniforms captured from an engine frame, so
// the difference in time is what the engine adds around the same draw call.
void FrameBigBaseline(benchmark::State& state) {
    SetUpBigMesh();
    const ProgramState program = CaptureFrame(0.0f);
    const std::vector<unsigned char> picture =
        ReadTarget(TheEngine().Width(), TheEngine().Height());
    vyr::CVYR& context = TheEngine().Context();
    // The shape holds only an id; the pool entry found through it has the GL buffer names and the
    // index count.
    const vyr::GEOMETRY_UNIT& unit =
        *context.m_GeomPool.At(context.FindIdxFromGeomPool(g_BigMesh->m_GeomID));
    const auto draw = [&] {
        BeginBareFrame(TheEngine().Width(), TheEngine().Height());
        glUseProgram(program.program);
        ApplyUniforms(program);
        glBindBuffer(GL_ARRAY_BUFFER, unit.VBO);
        // Must follow the array buffer's bind, because GL ties an attribute pointer to the buffer
        // bound when the pointer is set.
        SetVertexAttributes(program);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, unit.IBO);
        glDrawElements(GL_TRIANGLES, unit.IdxCount, GL_UNSIGNED_INT, nullptr);
        // Waits until GL has finished the work, so the time covers the drawing and not just the
        // queueing of commands.
        glFinish();
    };
    // An untimed draw checks the picture first; a baseline that drew something else would make the
    // ratio meaningless.
    draw();
    ComparePictures("frame_big", picture, state);
    for (auto _ : state) {
        for (int f = 0; f < kFramesPerRun; ++f) draw();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// ---- Many cubes ------------------------------------------------------------------------------

constexpr int kCubeColumns = 125;
// 125 columns by 80 rows make 10,000 cubes, each with its own geometry and its own draw call in
// the baseline.
constexpr int kCubeRows = 80;

// Two parallel lists: places[i] is the matrix given to shapes[i]. The shapes belong to the scene
// graph, so the pointers hold only while Scene::Cubes stands.
struct Cubes {
    std::vector<vyr::CVYRShape*> shapes;
    std::vector<vyr::D3DXMATRIX> places;
};
Cubes g_Cubes;

// The camera of frame i: a slow sway that keeps every cube in view.
vyr::D3DXMATRIX CameraAt(int frame) {
    vyr::D3DXMATRIX camera;
    // A full sway takes about 126 frames (2 pi / 0.05). Frame 1 gives t = 0.05 and a camera near
    // (0.025, 0.2996, 0).
    const float t = static_cast<float>(frame) * 0.05f;
    vyr::D3DXMatrixTranslation(&camera, 0.5f * std::sin(t), 0.3f * std::cos(t), 0.0f);
    return camera;
}

void SetUpCubes() {
    if (Stands(Scene::Cubes)) return;
    g_Cubes = {};
    auto* group = new vyr::CVYRNode();  // NOLINT: handed to the root
    std::vector<std::unique_ptr<vyr::CVYRShape>> cubes;
    for (int i = 0; i < kCubeColumns * kCubeRows; ++i) {
        const int row = i / kCubeColumns;
        std::unique_ptr<vyr::CVYRShape> cube = Engine::NewMesh(Cube(0.12f, {0.0f, 0.0f, 0.0f}));
        cube->SetMaterial(Material(0.3f, 0.6f, 0.9f), false);
        vyr::D3DXMATRIX place;
        // Centres the grid on the z axis. Cube 0 lands at x = (0 - 62.5) * 0.34 = -21.25 and y =
        // (0 - 40) * 0.4 = -16; cube 9999, in column 124 and row 79, at x = 20.91 and y = 15.6.
        vyr::D3DXMatrixTranslation(
            &place, (static_cast<float>(i % kCubeColumns) - kCubeColumns / 2.0f) * 0.34f,
            (static_cast<float>(row) - kCubeRows / 2.0f) * 0.4f, -40.0f);
        cube->SetMatrix(place);
        // Taken before the move below, which leaves cube empty.
        g_Cubes.shapes.push_back(cube.get());
        g_Cubes.places.push_back(place);
        cubes.push_back(std::move(cube));
    }
    Engine::AdoptChildren(*group, std::move(cubes));
    TheEngine().Context().AddChild(group);
    AddLight(*group);
    TheEngine().Frame(0.0f);
}

void FrameManyEngine(benchmark::State& state) {
    SetUpCubes();
    int frame = 0;
    for (auto _ : state) {
        for (int f = 0; f < kFramesPerRun; ++f) {
            // The camera moves before each frame, so no two consecutive frames share a view. The
            // first one drawn uses CameraAt(1), the view the baseline compares pictures with.
            TheEngine().SetCamera(CameraAt(++frame));
            TheEngine().Frame(static_cast<float>(frame) * 0.016f);
        }
    }
}

// Applies a first and then b: translations sit in the fourth row, so a point is a row vector
// multiplied from the left. Swapping the arguments gives a different transform.
vyr::D3DXMATRIX Product(const vyr::D3DXMATRIX& a, const vyr::D3DXMATRIX& b) {
    vyr::D3DXMATRIX out;
    vyr::D3DXMatrixMultiply(&out, &a, &b);
    return out;
}

void FrameManyBaseline(benchmark::State& state) {
    SetUpCubes();
    vyr::CVYR& context = TheEngine().Context();
    // The captured frame uses the camera and time of the engine benchmark's frame 1, and draw(1)
    // below uses the same camera, so the two pictures can be compared pixel by pixel.
    TheEngine().SetCamera(CameraAt(1));
    const ProgramState program = CaptureFrame(0.016f);
    const std::vector<unsigned char> picture =
        ReadTarget(TheEngine().Width(), TheEngine().Height());
    // A name the program does not use gives -1, and GL ignores matrix uploads to that location.
    const GLint mvp = glGetUniformLocation(program.program, "u_mvpMatrix");
    const GLint toWorld = glGetUniformLocation(program.program, "matObjToWorld");
    const GLint normalToWorld = glGetUniformLocation(program.program, "u_matNormalToWorld");
    const GLint cameraPos = glGetUniformLocation(program.program, "CameraPos");

    // A vertex array over each cube's own buffers, and its normal matrix.
    std::vector<GLuint> arrays(g_Cubes.shapes.size());
    for (GLuint& array : arrays) array = vyr::gl::GenVertexArray();
    std::vector<vyr::D3DXMATRIX> normals(g_Cubes.shapes.size());
    std::vector<GLsizei> indexCounts(g_Cubes.shapes.size());
    for (size_t i = 0; i < arrays.size(); ++i) {
        const vyr::GEOMETRY_UNIT& unit =
            *context.m_GeomPool.At(context.FindIdxFromGeomPool(g_Cubes.shapes[i]->m_GeomID));
        // The array stays bound through the next lines because it records the attribute pointers
        // and the index buffer. Drawing a cube then takes a single bind.
        vyr::gl::BindVertexArray(arrays[i]);
        glBindBuffer(GL_ARRAY_BUFFER, unit.VBO);
        SetVertexAttributes(program);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, unit.IBO);
        indexCounts[i] = unit.IdxCount;
        vyr::D3DXMATRIX inverse;
        // The inverse transpose carries normals to world space. These places only translate, so
        // its upper 3x3 part stays the identity. The cubes never move, so once per cube is enough.
        vyr::D3DXMatrixInverse(&inverse, nullptr, &g_Cubes.places[i]);
        vyr::D3DXMatrixTranspose(&normals[i], &inverse);
    }
    // Unbinds before other code binds an index buffer, which would otherwise replace the one
    // recorded in the last cube's array.
    vyr::gl::BindVertexArray(0);

    const auto draw = [&](int frame) {
        const vyr::D3DXMATRIX camera = CameraAt(frame);
        // The engine works out the view matrix that is read on the next line, so the camera has to
        // be set first.
        TheEngine().SetCamera(camera);
        const vyr::D3DXMATRIX viewProjection =
            Product(context.GetViewMatInDevice(), context.m_DevProjMat);
        BeginBareFrame(TheEngine().Width(), TheEngine().Height());
        glUseProgram(program.program);
        // Uploads the values captured at frame 1, so it comes before the camera position and the
        // three matrices, which overwrite the ones that change by frame or cube. It needs the
        // program in use, as uniforms go to the current program.
        ApplyUniforms(program);
        if (cameraPos >= 0) glUniform3f(cameraPos, camera._41, camera._42, camera._43);
        for (size_t i = 0; i < arrays.size(); ++i) {
            const vyr::D3DXMATRIX m = Product(g_Cubes.places[i], viewProjection);
            glUniformMatrix4fv(mvp, 1, GL_FALSE, &m._11);
            glUniformMatrix4fv(toWorld, 1, GL_FALSE, &g_Cubes.places[i]._11);
            glUniformMatrix4fv(normalToWorld, 1, GL_FALSE, &normals[i]._11);
            vyr::gl::BindVertexArray(arrays[i]);
            // The cubes are drawn with 16-bit indices, the big mesh with 32-bit ones; the type
            // must match what the index buffer holds.
            glDrawElements(GL_TRIANGLES, indexCounts[i], GL_UNSIGNED_SHORT, nullptr);
        }
        vyr::gl::BindVertexArray(0);
        glFinish();
    };
    draw(1);
    ComparePictures("frame_many", picture, state);
    int frame = 1;
    for (auto _ : state) {
        for (int f = 0; f < kFramesPerRun; ++f) draw(++frame);
    }
    // Only the vertex arrays were made here. The buffers they refer to belong to the engine.
    for (const GLuint array : arrays) vyr::gl::DeleteVertexArray(array);
}

// ---- Animated meshes -------------------------------------------------------------------------

// count cubes that turn about their vertical axis once a second, in a loop.
void SetUpAnimated(int count) {
    // Any count but 1000 is taken for the 10,000 scene, so a further size needs its own Scene
    // value.
    if (Stands(count == 1000 ? Scene::Animated1000 : Scene::Animated10000)) return;
    auto* group = new vyr::CVYRNode();  // NOLINT: handed to the root
    std::vector<std::unique_ptr<vyr::CVYRShape>> cubes;
    // Both sizes fill about the same area: 10,000 cubes stand in 125 columns and 80 rows at 0.336
    // apart, 1000 in 40 columns and 25 rows at 1.05. Each grid is 42 wide and 26 to 27 high, and
    // cube size shrinks with the spacing, so mainly the number of meshes differs.
    const int columns = count >= 5000 ? 125 : 40;
    const float spacing = 42.0f / static_cast<float>(columns);
    const int rows = count / columns;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        std::unique_ptr<vyr::CVYRShape> cube =
            Engine::NewMesh(Cube(spacing * 0.3f, {0.0f, 0.0f, 0.0f}));
        cube->SetMaterial(Material(0.9f, 0.6f, 0.3f), false);
        vyr::D3DXMATRIX place;
        vyr::D3DXMatrixTranslation(
            &place,
            (static_cast<float>(i % columns) - static_cast<float>(columns) / 2.0f) * spacing,
            (static_cast<float>(row) - static_cast<float>(rows) / 2.0f) * spacing, -40.0f);
        cube->SetMatrix(place);
        PlayLoopingTurn(*cube);
        cubes.push_back(std::move(cube));
    }
    Engine::AdoptChildren(*group, std::move(cubes));
    TheEngine().Context().AddChild(group);
    AddLight(*group);
    TheEngine().Frame(0.0f);
}

void FrameAnimated(benchmark::State& state, int count) {
    SetUpAnimated(count);
    float clock = 0.0f;
    for (auto _ : state) {
        // The clock moves 0.016 s a frame, so every frame has a new pose to work out; a full turn
        // takes 62.5 frames.
        for (int f = 0; f < kFramesPerRun; ++f) TheEngine().Frame(clock += 0.016f);
    }
}

// Every run draws.
void Register(const char* name, void (*function)(benchmark::State&)) {
    RegisterRuns(name, function, kRepetitions, true);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    BenchProgram program;
    // The program outlives every run, since RunAndReport returns before main's locals are
    // destroyed.
    g_Program = &program;
    Register("frame_big/engine", FrameBigEngine);
    Register("frame_big/baseline", FrameBigBaseline);
    Register("frame_many/engine", FrameManyEngine);
    Register("frame_many/baseline", FrameManyBaseline);
    // A lambda without captures converts to the plain function pointer Register takes, and fixes
    // the count.
    Register("animation_growth/10000", [](benchmark::State& s) { FrameAnimated(s, 10000); });
    Register("animation_growth/1000", [](benchmark::State& s) { FrameAnimated(s, 1000); });
    // The names must match the registered ones exactly. The growth row compares two engine runs of
    // different size, so it has no picture counter.
    return RunAndReport(
        argc, argv,
        {{"frame_big", "frame_big/engine", "frame_big/baseline", 1.1, kDifferingPixels},
         {"frame_many", "frame_many/engine", "frame_many/baseline", 1.5, kDifferingPixels},
         {"animation_growth", "animation_growth/10000", "animation_growth/1000", 15.0}});
}
