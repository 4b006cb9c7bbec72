// Heap allocations of our own code in a steady frame: lights, animation, transparency, a mirror
// and water. Every global allocation function of this program counts while a frame is measured.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/support/offscreen_gl.h"
#include "bench/support/ratio_report.h"
#include "bench/support/scenes.h"
#include "bench/support/temp_folder.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/node/key_frame.h"
#include "vyr/types/light.h"
#include "vyr/types/water.h"

namespace {
std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};

void* CountedAllocation(std::size_t size) noexcept {
    if (g_Counting.load(std::memory_order_relaxed)) {
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

// Every plain form, so that each pair meets in malloc and free. g++ sees only the free() of an
// inlined delete and takes it for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* memory = CountedAllocation(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return CountedAllocation(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept {
    std::free(memory);
}

namespace bench {
namespace {

constexpr int kWarmUpFrames = 5;

vyr::D3DXMATRIX Translation(float x, float y, float z) {
    vyr::D3DXMATRIX m;
    vyr::D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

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
    group->AddLight(sun);
    group->AddLight(lamp);

    std::vector<vyr::CVYRShape*> cubes;
    for (int i = 0; i < 6; ++i) {
        vyr::CVYRShape* cube = AddMesh(*group, Cube(0.4f, {0.0f, 0.0f, 0.0f}),
                                       Translation(-2.5f + static_cast<float>(i), 0.0f, -7.0f));
        for (const auto& [time, degrees] : {std::pair{0, 0.0f}, {500, 180.0f}, {1000, 360.0f}}) {
            vyr::CKeyFrame key;
            key.m_Time = time;
            key.m_bRotate = true;
            key.m_RotAxis = {0.0f, 1.0f, 0.0f};
            key.m_RotAngle = degrees;
            cube->SetKeyFrame(key);
        }
        cube->m_AniPlayMode = static_cast<int32_t>(vyr::PlayMode::Loop);
        cube->PlayAnimation(false, vyr::_VYR_ANIMATION_START_POS::FirstKey);
        cubes.push_back(cube);
    }
    for (int i = 0; i < 3; ++i) {
        vyr::CVYRShape* pane = AddMesh(
            *group, Sheet(1, 1, 1.5f, 1.5f, 0.0f),
            Translation(-1.5f + 1.5f * static_cast<float>(i), 0.5f, -4.0f - static_cast<float>(i)));
        pane->SetMaterial(Material(0.2f, 0.9f, 0.4f), true);
        pane->SetTransparencyFactor(0.5f);
        pane->m_bBlend = true;
    }

    // The floor and the water lie in y = -1, facing up.
    vyr::D3DXMATRIX flat;
    vyr::D3DXMatrixRotationX(&flat, -1.5707963f);
    const vyr::D3DXMATRIX floorShift = Translation(-2.0f, -1.0f, -7.0f);
    vyr::D3DXMATRIX floorPlace;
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
        water->AddAboveWaterObj(cube);
        water->AddUnderWaterObj(cube);
    }
}

void FrameAllocations(benchmark::State& state) {
    static OffscreenGl gl(1024, 768);
    static TempFolder folder;
    static Engine engine(folder.Path(), gl.Width(), gl.Height());
    static const bool built = (BuildScene(engine), true);
    (void)built;
    float clock = 0.0f;
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame(clock += 0.016f);
    long worst = 0;
    for (auto _ : state) {
        g_Allocations = 0;
        g_Counting = true;
        engine.Frame(clock += 0.016f);
        g_Counting = false;
        worst = std::max(worst, g_Allocations.load());
    }
    state.counters["allocations"] = static_cast<double>(worst);
    state.counters["triangles"] = engine.Context().m_TriangleCount;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("frame_allocations", bench::FrameAllocations)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(100);
    return bench::RunAndReport(argc, argv, {},
                               {{"frame_allocations", "frame_allocations", "allocations", 0.0}});
}
