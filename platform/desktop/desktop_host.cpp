/*
 * Turns the command line into an exit status: a parse error prints one line and gives 2, a help
 * request prints the usage and gives 0, and otherwise the host runs and its own status is
 * returned.
 */
#include "platform/desktop/desktop_host.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/desktop/host_loop.h"
#include "platform/desktop/options.h"
#include "platform/desktop/termination.h"

namespace platform {

int RunDesktopHost(int argc, char** argv, const DesktopApplication& application) {
    const std::string program =
        argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "orbelviewer";
    // With argc 0 nothing is skipped and the range is empty; starting at argv + 1 would put its
    // start past its end.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedOptions parsed = ParseDesktopOptions(arguments);
    if (!parsed.options) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), parsed.error.c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(DesktopUsage(program).c_str(), stdout);
        return 0;
    }
    CatchTermination();
    DesktopHost host(program, *parsed.options, application);
    return host.Run();
}

}  // namespace platform
