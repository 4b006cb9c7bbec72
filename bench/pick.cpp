// A tap on one mesh of 1,000,000 triangles against a bare loop of ray-triangle tests over them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "bench/support/bench_program.h"
#include "bench/support/ratio_report.h"
#include "bench/support/scenes.h"
#include "vyr/math/vector_functions.h"

namespace bench {
namespace {

constexpr int kRepetitions = 7;
// Both sides loop this many times per run, so their times compare tap for tap.
constexpr int kTapsPerRun = 5;

// Keeps the sheet for the whole run: SetUp builds the engine's mesh from it and PickBaseline walks
// the same vertices and indices.
struct Program : BenchProgram {
    MeshData mesh = Sheet(500, 1000, 4.0f, 3.0f, -3.0f);
};
Program* g_Program = nullptr;

// A little off the centre, so that the hit is no vertex of the sheet.
vyr::tagPOINT Tap() {
    // On the 1024 x 768 target this is (549, 363).
    return {g_Program->gl.Width() / 2 + 37, g_Program->gl.Height() / 2 - 21};
}

void SetUp() {
    // Both benchmarks call SetUp in every repetition. The flag keeps one mesh in the scene; a
    // second copy would double the engine's work.
    static bool done = false;
    if (done) return;
    done = true;
    Engine& engine = g_Program->engine;
    std::unique_ptr<vyr::CVYRShape> mesh = Engine::NewMesh(g_Program->mesh);
    engine.Context().AddChild(mesh.release());
    // Draws once before any tap, so what the first frame has to set up is not timed as picking.
    engine.Frame(0.0f);
}

void PickEngine(benchmark::State& state) {
    SetUp();
    vyr::CVYR& context = g_Program->engine.Context();
    std::vector<vyr::CVYRNode*> hits;
    vyr::D3DXVECTOR3 point;
    for (auto _ : state) {
        for (int i = 0; i < kTapsPerRun; ++i) {
            hits.clear();
            if (!context.Pick(Tap(), g_Program->gl.Width(), g_Program->gl.Height(), hits, point,
                              true)) {
                state.SkipWithError("the tap hit nothing");
            }
        }
    }
    // Both sides report the depth of their hit, which shows whether they found the same point.
    state.counters["hit_z"] = point.z;
}

// One-sided: a triangle hit from its front, at distance t along the unit direction.
bool Hit(const vyr::D3DXVECTOR3& o, const vyr::D3DXVECTOR3& d, const Vertex& va, const Vertex& vb,
         const Vertex& vc, float& t) {
    // This is the Möller-Trumbore test, with u and v left scaled by det so that a miss costs no
    // division. For a (0,0,0), b (1,0,0), c (0,1,0) and a ray from (0.25,0.25,1) along (0,0,-1),
    // det is 1, u and v are 0.25 and t is 1.
    const vyr::D3DXVECTOR3 a(va.x, va.y, va.z);
    const vyr::D3DXVECTOR3 e1 = vyr::D3DXVECTOR3(vb.x, vb.y, vb.z) - a;
    const vyr::D3DXVECTOR3 e2 = vyr::D3DXVECTOR3(vc.x, vc.y, vc.z) - a;
    vyr::D3DXVECTOR3 p;
    vyr::D3DXVec3Cross(&p, &d, &e2);
    const float det = vyr::D3DXVec3Dot(&e1, &p);
    // det is negative for a triangle seen from behind and near zero for one edge-on to the ray, so
    // one comparison rejects both.
    if (det < 1e-6f) return false;
    const vyr::D3DXVECTOR3 s = o - a;
    const float u = vyr::D3DXVec3Dot(&s, &p);
    if (u < 0.0f || u > det) return false;
    vyr::D3DXVECTOR3 q;
    vyr::D3DXVec3Cross(&q, &s, &e1);
    const float v = vyr::D3DXVec3Dot(&d, &q);
    if (v < 0.0f || u + v > det) return false;
    t = vyr::D3DXVec3Dot(&e2, &q) / det;
    return t >= 0.0f;
}

void PickBaseline(benchmark::State& state) {
    SetUp();
    vyr::D3DXVECTOR3 origin;
    vyr::D3DXVECTOR3 direction;
    g_Program->engine.Context().ComputePickRay(Tap(), g_Program->gl.Width(), g_Program->gl.Height(),
                                               origin, direction);
    const std::vector<Vertex>& vertices = g_Program->mesh.vertices;
    const std::vector<unsigned>& indices = g_Program->mesh.indices;
    float nearest = std::numeric_limits<float>::infinity();
    for (auto _ : state) {
        for (int i = 0; i < kTapsPerRun; ++i) {
            // Starts afresh for each tap, so every tap scans all triangles and infinity still
            // means no hit.
            nearest = std::numeric_limits<float>::infinity();
            for (size_t k = 0; k + 2 < indices.size(); k += 3) {
                float t = 0.0f;
                if (Hit(origin, direction, vertices[indices[k]], vertices[indices[k + 1]],
                        vertices[indices[k + 2]], t) &&
                    t < nearest) {
                    nearest = t;
                }
            }
            if (!std::isfinite(nearest)) state.SkipWithError("the tap hit nothing");
        }
    }
    // The direction has unit length and nearest is a distance along it, so this is the z of the
    // hit.
    state.counters["hit_z"] = origin.z + direction.z * nearest;
}

// Nothing is drawn.
void Register(const char* name, void (*function)(benchmark::State&)) {
    RegisterRuns(name, function, kRepetitions, false);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    Program program;
    g_Program = &program;
    Register("pick/engine", PickEngine);
    Register("pick/baseline", PickBaseline);
    return RunAndReport(argc, argv, {{"pick", "pick/engine", "pick/baseline", 1.5}});
}
