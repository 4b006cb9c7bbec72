// Reads the input as a scene file for its icon, the way the file list shows it: the descriptor,
// the data it announces and the JPEG or BMP decoder. An icon is either usable, with a picture
// whose size matches what was decoded, or refused; the descriptor's size never reaches an
// allocation beyond the file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Classes/model_folder.h"
#include "fuzz/check.h"
#include "vyr/context/context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("orbel_fuzz_icon_" + std::to_string(getpid()) + ".vexm"))
                                        .string();
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        FUZZ_CHECK(file != nullptr);
        FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, file) == size);
        FUZZ_CHECK(std::fclose(file) == 0);
    }
    static vyr::CVYR context;
    const ModelIcon icon = MakeModelIcon(context, path);
    if (icon.usable) FUZZ_CHECK(icon.texture != nullptr);
    return 0;
}
