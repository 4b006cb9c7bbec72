// Runs a fuzz target once on each input named on the command line, as the fuzzer does when it is
// handed files: CI replays the seeds and the kept findings this way with any compiler. A folder
// stands for its regular files, in name order.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// The fuzzer gives up on an input after this long; a replayed one must not take more.
constexpr double kInputSeconds = 10.0;

bool Collect(const fs::path& path, std::vector<fs::path>& inputs) {
    std::error_code error;
    if (fs::is_directory(path, error)) {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
        return !error;
    }
    if (fs::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    std::fprintf(stderr, "%s: no such input\n", path.c_str());
    return false;
}

// The input in an allocation of exactly its size, so that a read past its end is caught.
bool ReadInput(const fs::path& path, std::unique_ptr<uint8_t[]>& data, size_t& size) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    if (in.bad()) return false;
    size = bytes.size();
    data = std::make_unique<uint8_t[]>(size);
    std::copy(bytes.begin(), bytes.end(), data.get());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> inputs;
    bool ok = true;
    for (int i = 1; i < argc; ++i) ok = Collect(argv[i], inputs) && ok;
    if (!ok) return 1;
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s INPUT_OR_FOLDER...\n", argv[0]);
        return 1;
    }

    double slowest = 0.0;
    std::string slowestName;
    for (const fs::path& path : inputs) {
        std::unique_ptr<uint8_t[]> data;
        size_t size = 0;
        if (!ReadInput(path, data, size)) {
            std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
            return 1;
        }
        // Named first, so that a crash shows which input it came from.
        std::fprintf(stderr, "Running: %s\n", path.c_str());
        const auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(data.get(), size);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > slowest) {
            slowest = seconds;
            slowestName = path.filename().string();
        }
        if (seconds > kInputSeconds) {
            std::fprintf(stderr, "%s: took %.1f s, over the limit of %.0f s\n", path.c_str(),
                         seconds, kInputSeconds);
            ok = false;
        }
    }
    std::fprintf(stderr, "Replayed %zu inputs; the slowest, %s, took %.3f s\n", inputs.size(),
                 slowestName.c_str(), slowest);
    return ok ? 0 : 1;
}
