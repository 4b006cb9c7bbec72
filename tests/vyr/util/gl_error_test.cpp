/*
 * Raises real GL errors in a live context and reads back what the error check logs.
 * VYR_CHECK_GL_ERROR fetches the pending error, which also clears it, and logs its name together
 * with the place of the call. The last two tests need no context, because GLErrorName and
 * VYR_ReportGLError work from a code passed in.
 */
#include "vyr/util/gl_error.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"

namespace vyr {
namespace {

class GLErrorCheck : public ::testing::Test {
protected:
    // Members are built in the order declared, so the context exists before capturing starts.
    test::GlContext m_Context;
    test::CapturedLog m_Log;
};

TEST_F(GLErrorCheck, LogsNothingWithoutAnError) {
    // An error left over from setting up the context would be logged by the check below, so the
    // test first makes sure that none is pending.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    VYR_CHECK_GL_ERROR();
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(GLErrorCheck, LogsThePendingErrorOnceWithItsSite) {
    glEnable(0x1234);  // not a capability
    // The first check must stay on the line right after this one, or the expected line number is
    // wrong.
    const int line = __LINE__ + 1;
    VYR_CHECK_GL_ERROR();
    VYR_CHECK_GL_ERROR();  // reading the error cleared it

    const auto entries = m_Log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].priority, platform::LogPriority::Error);
    EXPECT_EQ(entries[0].tag, "vyr info");
    // TestBody is the method that the TEST_F macro puts the body in.
    EXPECT_EQ(entries[0].text, "tests/vyr/util/gl_error_test.cpp(TestBody: line " +
                                   std::to_string(line) + "):GL got error! (GL_INVALID_ENUM)\n\n");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLErrorCheck, NamesEachErrorThatGLRaises) {
    glLineWidth(-1.0f);
    // GL keeps the first error until it is read, so without a check here the second error could be
    // lost.
    VYR_CHECK_GL_ERROR();
    glUniform1f(0, 1.0f);  // no program in use
    VYR_CHECK_GL_ERROR();
    EXPECT_NE(m_Log.Errors().find("(GL_INVALID_VALUE)\n"), std::string::npos) << m_Log.Errors();
    EXPECT_NE(m_Log.Errors().find("(GL_INVALID_OPERATION)\n"), std::string::npos) << m_Log.Errors();
}

TEST(GLErrorName, NamesTheFiveErrorsOfES2AndNoOther) {
    const struct {
        GLenum code;
        const char* name;
    } cases[] = {
        {1280, "GL_INVALID_ENUM"},
        {1281, "GL_INVALID_VALUE"},
        {1282, "GL_INVALID_OPERATION"},
        {1285, "GL_OUT_OF_MEMORY"},
        {1286, "GL_INVALID_FRAMEBUFFER_OPERATION"},
        {1283, "unknown error!"},  // stack overflow: desktop GL only
        {0x9999, "unknown error!"},
    };
    for (const auto& c : cases) EXPECT_STREQ(GLErrorName(c.code), c.name) << c.code;
}

TEST(GLErrorName, UnknownCodesAreReportedByName) {
    const test::CapturedLog log;
    // 0x0503 is 1283, the stack overflow code from the table above.
    VYR_ReportGLError(0x0503, SourceSite{"vyr/gl/a.cpp", "Draw", 7});
    EXPECT_EQ(log.Errors(), "vyr/gl/a.cpp(Draw: line 7):GL got error! (unknown error!)\n\n");
}

}  // namespace
}  // namespace vyr
