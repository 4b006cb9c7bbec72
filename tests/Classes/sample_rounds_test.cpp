// The four samples loaded in turn a hundred times through the viewer: what a round holds alive
// (GL objects, open files, temporary files) after the first round stays as it is.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "Classes/vyr_view.h"
#include "tests/Classes/viewer_fixture.h"
#include "tests/support/gl_names.h"
#include "tests/support/scratch_folder.h"

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSamples[] = {"bottle_jade2.vexm", "Escalator_Up.vexm", "FerrisWheel.vexm",
                                    "MingChair.vexm"};
constexpr int kRounds = 100;

size_t EntriesBelow(const fs::path& folder) {
    size_t count = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        ++count;
    }
    return count;
}

// The descriptors of this process, but for those of Mesa's shader cache: its writer threads open
// and close cache files in the background, whenever a new program has been compiled.
size_t OpenDescriptors() {
    const char* cache = std::getenv("MESA_SHADER_CACHE_DIR");
    const std::string cacheFolder = cache != nullptr && *cache != '\0' ? cache : "";
    size_t count = 0;
    std::error_code error;
    for (fs::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
         it.increment(error)) {
        std::error_code linkError;
        const std::string target = fs::read_symlink(it->path(), linkError).string();
        if (!cacheFolder.empty() && target.rfind(cacheFolder, 0) == 0) continue;
        ++count;
    }
    return count;
}

struct Alive {
    size_t glNames = 0;
    size_t descriptors = 0;
    size_t tempEntries = 0;
    size_t storageEntries = 0;
    friend bool operator==(const Alive&, const Alive&) = default;
};

void PrintTo(const Alive& a, std::ostream* out) {
    *out << "{GL names " << a.glNames << ", descriptors " << a.descriptors << ", temporary "
         << a.tempEntries << ", storage " << a.storageEntries << "}";
}

class SampleRounds : public ViewerTest {
protected:
    Alive Measure() const {
        return {LiveGlNames(), OpenDescriptors(), EntriesBelow(m_Temp.Path()),
                EntriesBelow(m_Storage.Path())};
    }
};

TEST_F(SampleRounds, AHundredRoundsHoldNoMoreThanTheFirst) {
    MakeHost(320, 240);
    Launch();
    for (const char* sample : kSamples) {
        std::ofstream(Stored(sample), std::ios::binary)
            << ReadFile(fs::path(ORBEL_RESOURCE_DIR) / sample);
    }
    const auto round = [&] {
        for (const char* sample : kSamples) {
            ASSERT_TRUE(View().LoadVYR(Stored(sample))) << sample;
            // Drawn with the clock running, so that animations, light maps and shadows are made.
            m_Host->advance(0.1);
        }
    };
    round();
    const Alive first = Measure();
    EXPECT_GT(first.glNames, 0U);
    for (int i = 1; i < kRounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i + 1));
        round();
        if (::testing::Test::HasFatalFailure()) return;
        // Counted every tenth round, and after the last.
        if (i % 10 == 0 || i == kRounds - 1) {
            ASSERT_EQ(Measure(), first);
        }
    }
}

}  // namespace
}  // namespace test
