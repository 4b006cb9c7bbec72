/*
 * Builds the context's shader programs and serves them by index. InitShaders runs one Init method
 * per slot; each goes through BuildProgram, which compiles the slot's two source files, links
 * them, hands the program to m_Programs and stores the index it gets back in the context's member
 * for that slot. UseProgram and GetUniformLocation take that index again. An index holds only for
 * the build that made it, since it depends on which programs linked before.
 */
#include <GLES2/gl2.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/assets.h"
#include "vyr/context/context.h"
#include "vyr/gl/program.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

// The index member of each program, in the order of kPrograms.
constexpr std::array<int32_t CVYR::*, kProgramCount> kIndexMembers{
    &CVYR::m_NormalProg,        &CVYR::m_TexProg,           &CVYR::m_TexProg_p,
    &CVYR::m_BumpProg,          &CVYR::m_NormalLmpProg,     &CVYR::m_TexLmpProg,
    &CVYR::m_TexPixelProg,      &CVYR::m_ColorTexPixelProg, &CVYR::m_HMapShadowNormalProg,
    &CVYR::m_HMapShadowTexProg, &CVYR::m_HMapShadowProg,    &CVYR::m_RenderToStencilProg,
    &CVYR::m_NoLightVtxProg,    &CVYR::m_NoLightTexVtxProg, &CVYR::m_BumpWaterProg,
    &CVYR::m_PointsProg,        &CVYR::m_ColorPointsProg,
};

// Log labels, read by InitShaders at the place of the program in kPrograms, so this table,
// kIndexMembers and kPrograms must keep one order. A list with too few entries still compiles and
// ends in null pointers.
constexpr std::array<const char*, kProgramCount> kIndexMemberNames{
    "m_NormalProg",           "m_TexProg",           "m_TexProg_p",      "m_BumpProg",
    "m_NormalLmpProg",        "m_TexLmpProg",        "m_TexPixelProg",   "m_ColorTexPixelProg",
    "m_HMapShadowNormalProg", "m_HMapShadowTexProg", "m_HMapShadowProg", "m_RenderToStencilProg",
    "m_NoLightVtxProg",       "m_NoLightTexVtxProg", "m_BumpWaterProg",  "m_PointsProg",
    "m_ColorPointsProg",
};

}  // namespace

GLuint CVYR::LoadShader(const std::string& path, GLenum type) {
    // An unreadable file is an empty text, which fails to compile like any other bad source.
    const std::optional<std::vector<unsigned char>> bytes = platform::GetAssets().Read(path);
    if (!bytes) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadShader() => Can't read %s!", path.c_str());
    }
    // The view borrows the file's bytes, which need not end in a zero, so the length goes along
    // with them and the buffer has to live until the compile is done.
    const std::string_view source =
        bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())
              : std::string_view();
    gl::Shader shader = gl::CompileShader(type, source);
    VYR_CHECK_GL_ERROR();
    // Release gives up ownership, so the local owner does not delete the shader on return;
    // BuildProgram wraps the bare name in a gl::Shader again.
    return shader.Release();
}

// The slot's value indexes kPrograms and kIndexMembers alike. When the link fails, the set and the
// index member stay as they were.
bool CVYR::BuildProgram(ProgramSlot slot) {
    const PROGRAM_DESC& desc = kPrograms[static_cast<size_t>(slot)];
    const std::string stem = m_ShaderPath + "/" + desc.stem;
    const gl::Shader vertex(LoadShader(stem + ".vsh", GL_VERTEX_SHADER));
    const gl::Shader fragment(LoadShader(stem + ".fsh", GL_FRAGMENT_SHADER));
    // The program's attributes, bound before the link at their fixed locations.
    std::array<gl::AttribBinding, kAttribNames.size()> bindings{};
    // The bindings are packed while the locations keep their gaps: a program that uses locations 0
    // and 2 fills entries 0 and 1, and only these two go to the linker.
    size_t count = 0;
    for (size_t location = 0; location < kAttribNames.size(); ++location) {
        const auto attrib = static_cast<VertexAttrib>(location);
        if ((desc.attributes & AttribBit(attrib)) != 0) {
            bindings[count++] = {attrib, kAttribNames[location]};
        }
    }
    gl::Program program = gl::LinkProgram(vertex, fragment, std::span(bindings.data(), count));
    VYR_CHECK_GL_ERROR();
    if (!program) return false;
    this->*kIndexMembers[static_cast<size_t>(slot)] = m_Programs.Append(slot, std::move(program));
    return true;
}

// The Init methods differ only in their slot. Running one a second time within a build appends
// another program and moves the slot and its member to it.
bool CVYR::InitNormalShader() {
    return BuildProgram(ProgramSlot::NormalVtx);
}
bool CVYR::InitTexShader() {
    return BuildProgram(ProgramSlot::TexVtx);
}
bool CVYR::InitTexShader_p() {
    return BuildProgram(ProgramSlot::TexVtx_p);
}
bool CVYR::InitBumpShader() {
    return BuildProgram(ProgramSlot::BumpVtx);
}
bool CVYR::InitNormalLmpShader() {
    return BuildProgram(ProgramSlot::NormalLmpVtx);
}
bool CVYR::InitTexLmpShader() {
    return BuildProgram(ProgramSlot::TexLmpVtx);
}
bool CVYR::InitTexPixelShader() {
    return BuildProgram(ProgramSlot::TexPixel);
}
bool CVYR::InitColorTexPixelShader() {
    return BuildProgram(ProgramSlot::ColorTexPixel);
}
bool CVYR::InitHMapShadowNormalShader() {
    return BuildProgram(ProgramSlot::HMapShadowNormal);
}
bool CVYR::InitHMapShadowTexShader() {
    return BuildProgram(ProgramSlot::HMapShadowTex);
}
bool CVYR::InitHMapShadowShader() {
    return BuildProgram(ProgramSlot::HMapShadow);
}
bool CVYR::InitRenderToStencilShader() {
    return BuildProgram(ProgramSlot::RenderToStencil);
}
bool CVYR::InitNoLightVtxShader() {
    return BuildProgram(ProgramSlot::NoLightVtx);
}
bool CVYR::InitNoLightTexVtxShader() {
    return BuildProgram(ProgramSlot::NoLightTexVtx);
}
bool CVYR::InitBumpWaterShader() {
    return BuildProgram(ProgramSlot::BumpWater);
}
bool CVYR::InitPointsShader() {
    return BuildProgram(ProgramSlot::Points);
}
bool CVYR::InitColorPointsShader() {
    return BuildProgram(ProgramSlot::ColorPoints);
}

bool CVYR::InitShaders() {
    // The only earlier build belongs to a GL context that is gone: its names are not deleted.
    m_Programs.Abandon();
    // The order of these calls sets the indices: when all link, NormalVtx gets 0 and ColorPoints
    // 16. If TexVtx fails, TexVtx_p gets 1 instead of 2, and the calls after it still run.
    InitNormalShader();
    InitTexShader();
    InitTexShader_p();
    InitBumpShader();
    InitNormalLmpShader();
    InitTexLmpShader();
    InitTexPixelShader();
    InitColorTexPixelShader();
    InitHMapShadowNormalShader();
    InitHMapShadowTexShader();
    InitHMapShadowShader();
    InitRenderToStencilShader();
    InitNoLightVtxShader();
    InitNoLightTexVtxShader();
    InitBumpWaterShader();
    InitPointsShader();
    InitColorPointsShader();
    // A program that did not link shows 0: its member may name another program now.
    for (size_t i = 0; i < kPrograms.size(); ++i) {
        // Find gives -1 for a slot without a program, and Name turns that into the 0 that is
        // logged.
        const int32_t index = m_Programs.Find(kPrograms[i].slot);
        VYR_LOG("%s = %d", kIndexMemberNames[i], static_cast<int>(m_Programs.Name(index)));
    }
    // The set is complete: the compiler's own tables (several MB in a software GL) can go. A
    // later compile, such as the 2D layer's, has them made again.
    glReleaseShaderCompiler();
    VYR_CHECK_GL_ERROR();
    return true;
}

// On false the program that was current before stays current.
bool CVYR::UseProgram(int32_t index) const {
    return m_Programs.Use(index);
}

// Not const like UseProgram, because the first query for a uniform stores its location in the set.
// The program need not be current for it.
GLint CVYR::GetUniformLocation(int32_t index, UniformId id) {
    return m_Programs.UniformLocation(index, static_cast<int32_t>(id));
}

}  // namespace vyr
