/*
 * Checks how a context builds its GL programs, numbers them and gives them up. Programs that link
 * are packed in table order, so one failure lowers the index of those after it, and an index alone
 * does not say which program it names. The tests therefore compare three things: the index
 * members, the lookup by slot, and the check that ties an index to a slot. Tests of failure work
 * on a private copy of the shader folder, damaged before the programs are built from it.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shader_files.h"
#include "vyr/context/context.h"

namespace test {
namespace {

using vyr::CVYR;
using vyr::ProgramSlot;
using vyr::UniformId;

// The index members in the order of the program table.
constexpr int32_t CVYR::*kMembers[] = {
    &CVYR::m_NormalProg,        &CVYR::m_TexProg,           &CVYR::m_TexProg_p,
    &CVYR::m_BumpProg,          &CVYR::m_NormalLmpProg,     &CVYR::m_TexLmpProg,
    &CVYR::m_TexPixelProg,      &CVYR::m_ColorTexPixelProg, &CVYR::m_HMapShadowNormalProg,
    &CVYR::m_HMapShadowTexProg, &CVYR::m_HMapShadowProg,    &CVYR::m_RenderToStencilProg,
    &CVYR::m_NoLightVtxProg,    &CVYR::m_NoLightTexVtxProg, &CVYR::m_BumpWaterProg,
    &CVYR::m_PointsProg,        &CVYR::m_ColorPointsProg,
};

class ProgramsTest : public ::testing::Test {
protected:
    std::string Temp() const { return m_Temp.Path().string() + "/"; }

    // A copy of the real shader folder, to be damaged by the test.
    std::string CopyShaders() const {
        for (const auto& entry : std::filesystem::directory_iterator(ShaderDir())) {
            if (entry.is_regular_file()) {
                // Without an overwrite option copy_file throws when the target exists, so this
                // runs once per test and before any damaged source is written.
                std::filesystem::copy_file(entry.path(),
                                           m_Shaders.Path() / entry.path().filename());
            }
        }
        return m_Shaders.Path().string();
    }

    // The fixture outlives the contexts, which are locals of the test bodies, so GL is still there
    // when they are destroyed.
    GlContext m_Gl;
    ScratchFolder m_Temp;
    ScratchFolder m_Shaders;
    CapturedLog m_Log;
};

TEST_F(ProgramsTest, AllSeventeenLinkFromTheShaderFolderInTableOrder) {
    ASSERT_TRUE(m_Gl.IsValid());
    CVYR context;
    ASSERT_TRUE(context.Init(ShaderDir(), Temp()));
    ASSERT_EQ(context.Programs().Size(), vyr::kProgramCount);
    // When all programs link, slot, index and table position are the same number, so i can stand
    // for all three.
    for (int32_t i = 0; i < vyr::kProgramCount; ++i) {
        const auto slot = static_cast<ProgramSlot>(i);
        EXPECT_EQ(context.*kMembers[i], i) << vyr::kPrograms[i].stem;
        EXPECT_EQ(context.GetProgramIndex(slot), i);
        EXPECT_TRUE(context.IsProgramUsable(context.*kMembers[i], slot));
        EXPECT_TRUE(glIsProgram(context.Programs().Name(i)) == GL_TRUE);
    }
    // The log carries the GL name of the program, not its index in the table.
    EXPECT_TRUE(m_Log.Contains("m_NormalProg = " +
                               std::to_string(context.Programs().Name(context.m_NormalProg))));
    EXPECT_TRUE(
        m_Log.Contains("m_ColorPointsProg = " + std::to_string(context.Programs().Name(16))));

    // The attributes sit where the vertex formats feed them.
    const GLuint bump = context.Programs().Name(context.m_BumpProg);
    // A location is -1 for an attribute the linked program does not use, so each attribute is
    // asked of a program that does use it.
    EXPECT_EQ(glGetAttribLocation(bump, "position"), 0);
    EXPECT_EQ(glGetAttribLocation(bump, "texcoord0"), 3);
    EXPECT_EQ(glGetAttribLocation(bump, "tangent"), 4);
    EXPECT_EQ(glGetAttribLocation(context.Programs().Name(context.m_TexLmpProg), "lmp_coord"), 5);
    EXPECT_EQ(glGetAttribLocation(context.Programs().Name(context.m_HMapShadowProg), "alpha"), 6);
    EXPECT_EQ(glGetAttribLocation(context.Programs().Name(context.m_ColorPointsProg), "color"), 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramsTest, UniformLocationsAreAskedForOnceEvenWhenAbsent) {
    ASSERT_TRUE(m_Gl.IsValid());
    CVYR context;
    ASSERT_TRUE(context.Init(ShaderDir(), Temp()));
    const GLuint tex = context.Programs().Name(context.m_TexProg);
    // Counted from here because lookups may already have been made during Init.
    const int64_t before = context.Programs().LookupCount();

    const GLint baseTex = context.GetUniformLocation(context.m_TexProg, UniformId::BaseTex);
    EXPECT_EQ(baseTex, glGetUniformLocation(tex, "base_tex"));
    EXPECT_GE(baseTex, 0);
    // The repeated request is answered from the stored value, so the count rises by one for the
    // two calls.
    EXPECT_EQ(context.GetUniformLocation(context.m_TexProg, UniformId::BaseTex), baseTex);
    EXPECT_EQ(context.Programs().LookupCount(), before + 1);

    // TexVtx has no bump coefficient: -1, and GL is not asked again.
    EXPECT_EQ(context.GetUniformLocation(context.m_TexProg, UniformId::BumpCoeff), -1);
    EXPECT_EQ(context.GetUniformLocation(context.m_TexProg, UniformId::BumpCoeff), -1);
    // An absent uniform has to be stored as a known answer, distinct from one not asked for yet.
    // Starting from 10 lookups, BaseTex makes 11 and BumpCoeff 12, and the repeats add nothing.
    EXPECT_EQ(context.Programs().LookupCount(), before + 2);
    // The same ID is looked up per program.
    EXPECT_GE(context.GetUniformLocation(context.m_BumpWaterProg, UniformId::BumpCoeff), 0);

    // Indices and IDs outside the tables are refused without touching GL.
    EXPECT_EQ(context.GetUniformLocation(17, UniformId::BaseTex), -1);
    EXPECT_EQ(context.GetUniformLocation(-1, UniformId::BaseTex), -1);
    EXPECT_EQ(context.GetUniformLocation(0, static_cast<UniformId>(39)), -1);
    // With 17 programs the valid indices run from 0 to 16, so 17 is the first one past the end.
    EXPECT_FALSE(context.UseProgram(17));
    EXPECT_FALSE(context.UseProgram(-1));
    ASSERT_TRUE(context.UseProgram(context.m_TexProg));
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), tex);
    // GL merely flags a program for deletion while it is current, so it is released before the
    // context goes.
    glUseProgram(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramsTest, AProgramThatFailsToLinkIsDroppedAndTheOthersMoveDown) {
    ASSERT_TRUE(m_Gl.IsValid());
    const std::string folder = CopyShaders();
    m_Shaders.Write("NormalVtx.vsh", "void main() { gl_Position = undeclared; }\n");
    CVYR context;
    // The compiler and linker messages go to standard output, not to the captured log.
    testing::internal::CaptureStdout();
    // One broken program does not make Init fail.
    ASSERT_TRUE(context.Init(folder, Temp()));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Error compiling shader:"), std::string::npos);
    EXPECT_NE(printed.find("Error linking program:"), std::string::npos);

    EXPECT_EQ(context.Programs().Size(), 16);
    EXPECT_EQ(context.m_NormalProg, -1);  // never linked: keeps its first value
    // TexVtx sits second in the table and moves from 1 to 0. The last program moves from 16 to 15.
    EXPECT_EQ(context.m_TexProg, 0);
    EXPECT_EQ(context.m_ColorPointsProg, 15);
    EXPECT_EQ(context.GetProgramIndex(ProgramSlot::NormalVtx), -1);
    // The log shows GL name 0, which stands for no program, while the index member shows -1.
    EXPECT_TRUE(m_Log.Contains("m_NormalProg = 0"));
    // A shader that failed is never attached: no GL error is left behind.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramsTest, AfterARebuildAStaleMemberNamesNoUsableProgram) {
    ASSERT_TRUE(m_Gl.IsValid());
    const std::string folder = CopyShaders();
    CVYR context;
    ASSERT_TRUE(context.Init(folder, Temp()));
    ASSERT_EQ(context.m_NormalProg, 0);

    // The GL context goes; in the new one NormalVtx no longer builds.
    m_Gl.Lose();
    // This time the fragment source is broken, where the link failure test breaks the vertex
    // source.
    m_Shaders.Write("NormalVtx.fsh", "this is not GLSL");
    testing::internal::CaptureStdout();
    // The rebuild reports success although one program is left out.
    EXPECT_TRUE(context.InitShaders());
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(context.m_NormalProg, 0);  // kept, but index 0 is TexVtx's now
    EXPECT_EQ(context.m_TexProg, 0);
    // Both members now hold 0, so the index cannot tell them apart. The slot passed along does:
    // entry 0 belongs to TexVtx, and NormalVtx is refused.
    EXPECT_FALSE(context.IsProgramUsable(context.m_NormalProg, ProgramSlot::NormalVtx));
    EXPECT_TRUE(context.IsProgramUsable(context.m_TexProg, ProgramSlot::TexVtx));
    EXPECT_EQ(context.GetProgramIndex(ProgramSlot::NormalVtx), -1);
    // The rebuild starts the lookup count again, as locations from the lost context mean nothing
    // in the new one.
    EXPECT_EQ(context.Programs().LookupCount(), 0);
}

TEST_F(ProgramsTest, AMissingFragmentSourceDropsOnlyThatProgram) {
    ASSERT_TRUE(m_Gl.IsValid());
    const std::string folder = CopyShaders();
    std::filesystem::remove(m_Shaders / "TexPixel.fsh");
    CVYR context;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(context.Init(folder, Temp()));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(m_Log.Contains("TexPixel.fsh"));
    EXPECT_EQ(context.Programs().Size(), 16);
    EXPECT_EQ(context.m_TexPixelProg, -1);
    // TexLmp comes before the gap and keeps index 5. ColorTexPixel comes after it and moves from 7
    // to 6.
    EXPECT_EQ(context.m_TexLmpProg, 5);
    EXPECT_EQ(context.m_ColorTexPixelProg, 6);
    EXPECT_EQ(context.GetProgramIndex(ProgramSlot::ColorTexPixel), 6);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramsTest, DeletingTheDeviceObjectsLeavesAnEmptyUninitialisedContext) {
    ASSERT_TRUE(m_Gl.IsValid());
    CVYR context;
    ASSERT_TRUE(context.Init(ShaderDir(), Temp()));
    ASSERT_TRUE(context.AddChild(new vyr::CVYRNode()));  // NOLINT: handed to the root
    // The name is kept aside because the table is empty after the deletion and could no longer
    // supply it.
    const GLuint first = context.Programs().Name(0);
    ASSERT_TRUE(glIsProgram(first) == GL_TRUE);

    EXPECT_TRUE(context.DeleteDeviceObjects());
    // GL itself is asked, which shows that the program was deleted and not just forgotten by the
    // table.
    EXPECT_TRUE(glIsProgram(first) == GL_FALSE);
    EXPECT_EQ(context.Programs().Size(), 0);
    EXPECT_EQ(context.GetProgramIndex(ProgramSlot::NormalVtx), -1);
    EXPECT_EQ(context.GetChildListSize(), 0U);
    EXPECT_EQ(context.GetMaxGeometryID(), -1);
    EXPECT_EQ(context.GetMaxTextureID(), -1);
    EXPECT_FALSE(context.m_bInitialized);
    // Init makes it usable again.
    ASSERT_TRUE(context.Init(ShaderDir(), Temp()));
    EXPECT_EQ(context.Programs().Size(), vyr::kProgramCount);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace test
