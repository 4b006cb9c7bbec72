// Writes the model of the viewer's memory check: one lit mesh of 1,000,000 triangles.
//     bench_write_model PATH

#include <cstdio>
#include <exception>
#include <memory>

#include "bench/support/offscreen_gl.h"
#include "bench/support/scenes.h"
#include "bench/support/temp_folder.h"
#include "vyr/types/light.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    try {
        const bench::OffscreenGl gl(64, 64);
        const bench::TempFolder folder;
        bench::Engine engine(folder.Path(), gl.Width(), gl.Height());
        vyr::CVYR& context = engine.Context();
        std::unique_ptr<vyr::CVYRShape> mesh =
            bench::Engine::NewMesh(bench::Sheet(500, 1000, 4.0f, 3.0f, -6.0f));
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
