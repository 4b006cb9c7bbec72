/*
 * Tests two free helpers on the fixture's scene: one gathers the shown meshes below a node, the
 * other reads from a C stream and adds the requested byte count to a counter in the context.
 */
#include "vyr/context/node_utilities.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <vector>

#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/context.h"
#include "vyr/node/node.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using NodeUtilitiesTest = SceneTest;

TEST_F(NodeUtilitiesTest, ShapeDescendantsAreTheShownMeshesParentsFirst) {
    // root -> a (shape) -> b (shape); root -> hidden (node) -> c (shape)
    auto* a = new vyr::CVYRShape();  // NOLINT(cppcoreguidelines-owning-memory)
    auto* b = new vyr::CVYRShape();  // NOLINT(cppcoreguidelines-owning-memory)
    auto* hidden = NewNode();
    auto* c = new vyr::CVYRShape();  // NOLINT(cppcoreguidelines-owning-memory)
    a->m_bLeaf = false;
    ASSERT_TRUE(Root().AddChild(a));
    ASSERT_TRUE(a->AddChild(b));
    ASSERT_TRUE(Root().AddChild(hidden));
    ASSERT_TRUE(hidden->AddChild(c));
    hidden->ShowNode(false, false);
    std::vector<vyr::CVYRShape*> shapes;
    vyr::VYR_GetShapeDescendants(&Root(), shapes);
    EXPECT_EQ(shapes, (std::vector<vyr::CVYRShape*>{a, b}));
    // Starting at the hidden node finds nothing, and the two entries of the first call stay: the
    // helper does not clear the caller's vector.
    vyr::VYR_GetShapeDescendants(hidden, shapes);
    EXPECT_EQ(shapes.size(), 2U);
}

TEST_F(NodeUtilitiesTest, TheReadPrimitiveCountsEveryRequest) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite("abc", 1, 3, file);
    std::rewind(file);
    Context().m_ReadCount = 0;
    char buffer[8] = {};
    EXPECT_EQ(vyr::VYR_ReadFileData(buffer, 2, file), 1);
    EXPECT_EQ(buffer[1], 'b');
    // One of the three bytes is left, so the request falls short and gives 0. It still counts in
    // full: 2 + 8 + 0 = 10.
    EXPECT_EQ(vyr::VYR_ReadFileData(buffer, 8, file), 0);
    EXPECT_EQ(vyr::VYR_ReadFileData(buffer, 0, file), 0);
    EXPECT_EQ(Context().m_ReadCount, 10);
    // The count is an int32: after 2 GiB it stays at its end instead of overflowing.
    Context().m_ReadCount = std::numeric_limits<int32_t>::max() - 4;
    // Only 4 remain below the limit, so a plain addition of 8 would overflow. The stream is at its
    // end, which shows that a failed read moves the counter too.
    EXPECT_EQ(vyr::VYR_ReadFileData(buffer, 8, file), 0);
    EXPECT_EQ(Context().m_ReadCount, std::numeric_limits<int32_t>::max());
    std::fclose(file);  // NOLINT(cppcoreguidelines-owning-memory)
}

}  // namespace
}  // namespace test
