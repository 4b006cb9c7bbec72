#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace test {

// The folder of the expanded shader sources that the build writes beside the program.
inline std::string ShaderDir() {
    return ORBEL_SHADER_DIR;
}

// The text of one expanded shader source, empty when it is missing.
inline std::string ReadShader(const std::string& name) {
    std::ifstream in(ShaderDir() + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace test
