// Writes a model of the viewer's memory check: one lit mesh of about 1,000,000 triangles, the
// textured sheet of the other benchmarks or an untextured height field of 707 x 707 quads.
//     bench_write_model PATH [sheet|field]

#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

#include "bench/support/offscreen_gl.h"
#include "bench/support/scenes.h"
#include "bench/support/temp_folder.h"
#include "vyr/types/light.h"

int main(int argc, char** argv) {
    const std::string_view kind = argc == 3 ? argv[2] : "sheet";
    if ((argc != 2 && argc != 3) || (kind != "sheet" && kind != "field")) {
        std::fprintf(stderr, "usage: %s PATH [sheet|field]\n", argv[0]);
        return 2;
    }
    try {
        const bench::OffscreenGl gl(64, 64);
        const bench::TempFolder folder;
        bench::Engine engine(folder.Path(), gl.Width(), gl.Height());
        vyr::CVYR& context = engine.Context();
        std::unique_ptr<vyr::CVYRShape> mesh =
            kind == "sheet" ? bench::Engine::NewMesh(bench::Sheet(500, 1000, 4.0f, 3.0f, -6.0f))
                            : bench::Engine::NewMesh(bench::HeightField(707, 707, 8.0f, 8.0f, 1.0f,
                                                                        {0.0f, -2.0f, -8.0f}));
        mesh->SetMaterial(bench::Material(0.5f, 0.4f, 0.3f), false);
        vyr::CVYRShape* shown = mesh.get();
        context.AddChild(mesh.release());
        auto* light = new vyr::CVYRLight(vyr::_VYRLIGHTTYPE::Directional, {0.0f, 0.0f, 0.0f},
                                         {0.3f, -0.4f, -1.0f});  // NOLINT: handed to the root
        context.AddChild(light);
        shown->AddLight(light);
        if (!engine.Save(argv[1])) {
            std::fprintf(stderr, "%s was not written\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
