// Heap allocations of our own code in a steady frame: lights, animation, transparency, a mirror
// and water. Every global allocation function of this program counts while a frame is measured.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/support/bench_program.h"
#include "bench/support/ratio_report.h"
#include "bench/support/scenes.h"
#include "tests/support/counted_allocations.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/water.h"

namespace bench {
namespace {

// Frames drawn before counting starts, so that what the first frames allocate once is not held
// against the steady state.
constexpr int kWarmUpFrames = 5;

vyr::D3DXMATRIX Translation(float x, float y, float z) {
    vyr::D3DXMATRIX m;
    vyr::D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// The parent takes ownership; the returned pointer is for further set-up and is valid while the
// parent keeps the mesh.
vyr::CVYRShape* AddMesh(vyr::CVYRNode& parent, const MeshData& data, vyr::D3DXMATRIX place) {
    std::unique_ptr<vyr::CVYRShape> mesh = Engine::NewMesh(data);
    mesh->SetMaterial(Material(0.7f, 0.7f, 0.7f), false);
    mesh->SetMatrix(place);
    vyr::CVYRShape* raw = mesh.get();
    parent.AddChild(mesh.release());
    return raw;
}

// A floor that mirrors, a pool of water, turning cubes, glass panes, a directional light and a
// point light.
void BuildScene(Engine& engine) {
    vyr::CVYR& context = engine.Context();
    auto* sun = new vyr::CVYRLight(vyr::_VYRLIGHTTYPE::Directional, {0.0f, 0.0f, 0.0f},
                                   {0.3f, -1.0f, -0.5f});  // NOLINT: handed to the root
    auto* lamp = new vyr::CVYRLight(vyr::_VYRLIGHTTYPE::Point, {0.0f, 2.0f, -6.0f},
                                    {0.0f, -1.0f, 0.0f});  // NOLINT: handed to the root
    context.AddChild(sun);
    context.AddChild(lamp);
    auto* group = new vyr::CVYRNode();  // NOLINT: handed to the root
    context.AddChild(group);
    // The lights already hang under the root; this attaches them to the group whose children they
    // light.
    group->AddLight(sun);
    group->AddLight(lamp);

    std::vector<vyr::CVYRShape*> cubes;
    for (int i = 0; i < 6; ++i) {
        // Six cubes in a row at x = -2.5 to 2.5, z = -7. Each turns, so every measured frame has
        // animation work.
        vyr::CVYRShape* cube = AddMesh(*group, Cube(0.4f, {0.0f, 0.0f, 0.0f}),
                                       Translation(-2.5f + static_cast<float>(i), 0.0f, -7.0f));
        PlayLoopingTurn(*cube);
        cubes.push_back(cube);
    }
    for (int i = 0; i < 3; ++i) {
        vyr::CVYRShape* pane = AddMesh(
            *group, Sheet(1, 1, 1.5f, 1.5f, 0.0f),
            Translation(-1.5f + 1.5f * static_cast<float>(i), 0.5f, -4.0f - static_cast<float>(i)));
        // Replaces the grey material AddMesh gave the pane. The three panes stand at z = -4, -5
        // and -6, so the blended meshes lie at different depths.
        pane->SetMaterial(Material(0.2f, 0.9f, 0.4f), true);
        pane->SetTransparencyFactor(0.5f);
        pane->m_bBlend = true;
    }

    // The floor and the water lie in y = -1, facing up.
    vyr::D3DXMATRIX flat;
    // Minus a quarter turn about x takes +z to +y, which lays an upright sheet flat.
    vyr::D3DXMatrixRotationX(&flat, -1.5707963f);
    const vyr::D3DXMATRIX floorShift = Translation(-2.0f, -1.0f, -7.0f);
    vyr::D3DXMATRIX floorPlace;
    // Turn first, then shift. The other way round the shift would be turned as well, and the floor
    // would end up at (-2, -7, 1) instead of (-2, -1, -7).
    vyr::D3DXMatrixMultiply(&floorPlace, &flat, &floorShift);
    vyr::CVYRShape* floor = AddMesh(*group, Sheet(4, 4, 4.0f, 4.0f, 0.0f), floorPlace);
    floor->EnableReflection(true);
    for (vyr::CVYRShape* cube : cubes) floor->AddReflectionObj(cube);

    const MeshData pool = Sheet(4, 4, 4.0f, 4.0f, 0.0f);
    auto* water =
        new vyr::CVYRWater(pool.vertices.data(),  // NOLINT: handed to the group
                           static_cast<unsigned>(pool.vertices.size()), kVertexFormat,
                           pool.indices.data(), static_cast<unsigned>(pool.indices.size()));
    const vyr::D3DXMATRIX waterShift = Translation(2.0f, -1.0f, -7.0f);
    vyr::D3DXMATRIX waterPlace;
    vyr::D3DXMatrixMultiply(&waterPlace, &flat, &waterShift);
    water->SetMatrix(waterPlace);
    group->AddChild(water);
    water->Init();
    for (vyr::CVYRShape* cube : cubes) {
        // Each cube goes into both lists, so neither is empty when the water is drawn.
        water->AddAboveWaterObj(cube);
        water->AddUnderWaterObj(cube);
    }
}

void FrameAllocations(benchmark::State& state) {
    // Static, because the benchmark library may call this function more than once; the engine and
    // its scene are made on the first call and kept.
    static BenchProgram program;
    Engine& engine = program.engine;
    // The comma expression runs BuildScene as part of initialising a static, hence once, and after
    // the engine above exists.
    static const bool built = (BuildScene(engine), true);
    (void)built;
    float clock = 0.0f;
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame(clock += 0.016f);
    // The worst frame counts, not the average: one allocation in one frame out of a hundred still
    // shows as 1.
    long worst = 0;
    for (auto _ : state) {
        // Counting spans the engine's frame alone, so allocations by the benchmark library stay
        // out.
        test::StartCountingAllocations();
        engine.Frame(clock += 0.016f);
        worst = std::max(worst, test::StopCountingAllocations());
    }
    state.counters["allocations"] = static_cast<double>(worst);
    // Taken from the last frame drawn; it shows how much geometry the count stands for.
    state.counters["triangles"] = engine.Context().m_TriangleCount;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    // The fixed iteration count makes every run measure the same 100 frames after warm-up, however
    // fast the machine is.
    benchmark::RegisterBenchmark("frame_allocations", bench::FrameAllocations)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(100);
    // No ratios are reported here, so the first list is empty. The counter's name must match the
    // one FrameAllocations sets.
    return bench::RunAndReport(argc, argv, {},
                               {{"frame_allocations", "frame_allocations", "allocations", 0.0}});
}
