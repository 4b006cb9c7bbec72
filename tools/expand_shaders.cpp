// Writes each shader source with its #include "name" lines replaced by the named file from the
// include folder, recursively, each file at most once per shader. The engine loads the results.
//
//   expand_shaders OUTPUT_DIR INCLUDE_DIR SOURCE...

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Matched at the very start of a line; an indented directive or one with angle brackets is copied
// through as text.
constexpr std::string_view kDirective = "#include \"";

// Names are looked up in includeDir, also for nested includes. On failure out may already hold
// part of the text, so the caller has to discard it.
bool Expand(const fs::path& file, const fs::path& includeDir, std::set<std::string>& included,
            std::ostream& out) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << file.string() << ": cannot be read\n";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.starts_with(kDirective)) {
            out << line << '\n';
            continue;
        }
        const size_t end = line.find('"', kDirective.size());
        if (end == std::string::npos) {
            std::cerr << file.string() << ":" << number << ": unterminated #include\n";
            return false;
        }
        const std::string name = line.substr(kDirective.size(), end - kDirective.size());
        // The name goes into the set before the recursion, so files that include each other come
        // to an end. A repeated name adds nothing to the output.
        if (included.insert(name).second && !Expand(includeDir / name, includeDir, included, out)) {
            std::cerr << "  included from " << file.string() << ":" << number << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns 2 for wrong usage and 1 at the first shader that fails; results written before that
// stay.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: expand_shaders OUTPUT_DIR INCLUDE_DIR SOURCE...\n";
        return 2;
    }
    const fs::path outputDir = argv[1];
    const fs::path includeDir = argv[2];
    std::error_code error;
    fs::create_directories(outputDir, error);
    for (int i = 3; i < argc; ++i) {
        const fs::path source = argv[i];
        std::set<std::string> included;
        // The text is gathered in memory first, so a failed expansion leaves an existing output
        // file as it was.
        std::ostringstream text;
        if (!Expand(source, includeDir, included, text)) return 1;
        std::ofstream out(outputDir / source.filename(), std::ios::trunc);
        out << text.str();
        // Flushing before the check brings out buffered write errors; a file that could not be
        // opened is caught here too.
        if (!out.flush()) {
            std::cerr << (outputDir / source.filename()).string() << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
