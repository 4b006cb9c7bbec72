/*
 * Checks the two-way link between scene nodes and lights: a node keeps NODE_INFO entries (ID plus
 * registry index) in m_LightList, and the light keeps the node among its users. AddLight and
 * RemoveLight change both sides, and a node counts a report when a change alters the light it
 * receives. Entries can go stale when a light is released, so the tests also follow how the list
 * is pruned, how edits are refused while loading, and how ConnectNodeAndLight rebuilds links from
 * IDs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/vyr/node/scene_fixture.h"
#include "vyr/types/light.h"

namespace test {
namespace {

using vyr::CVYRLight;
using vyr::CVYRNode;
using vyr::NODE_INFO;

class LightsTest : public SceneTest {
protected:
    // A lit node under the root, and lights beside it.
    LightsTest() {
        m_Lit = new ProbeNode();  // NOLINT: handed to the root
        EXPECT_TRUE(Root().AddChild(m_Lit));
    }
    // A new light is already on, so only the off case needs a call. TurnOFF comes before a test
    // adds any user, so the switch itself reports to no node.
    CVYRLight* NewLight(bool on = true) {
        auto* light = new CVYRLight();  // NOLINT: handed to the root
        EXPECT_TRUE(Root().AddChild(light));
        if (!on) {
            light->TurnOFF();
        }
        return light;
    }

    ProbeNode* m_Lit = nullptr;
};

TEST_F(LightsTest, AddLightListsTheLightAndTheNodeAmongItsUsers) {
    CVYRLight* light = NewLight();
    // Zeroed after the setup, so that the 1 expected below can come only from AddLight.
    m_Lit->m_LightReports = 0;
    ASSERT_TRUE(m_Lit->AddLight(light));
    ASSERT_EQ(m_Lit->m_LightList.size(), 1U);
    EXPECT_EQ(m_Lit->m_LightList[0], (NODE_INFO{light->GetID(), light->GetRegistryIdx()}));
    EXPECT_EQ(light->GetUserList(), std::vector<uint32_t>{m_Lit->GetID()});
    EXPECT_EQ(m_Lit->m_LightReports, 1);
    EXPECT_EQ(m_Lit->GetLightList(), std::vector<uint32_t>{light->GetID()});
    // A second time: no second entry, no report.
    EXPECT_FALSE(m_Lit->AddLight(light));
    EXPECT_EQ(m_Lit->m_LightList.size(), 1U);
    EXPECT_EQ(light->GetUserList().size(), 1U);
}

TEST_F(LightsTest, ALightThatIsOffIsAddedWithoutReports) {
    // Linking works the same for a dark light, but it changes nothing the node shows, so both
    // counters stay at 0.
    CVYRLight* light = NewLight(false);
    m_Lit->m_LightReports = 0;
    m_Lit->m_ShadowReports = 0;
    EXPECT_TRUE(m_Lit->AddLight(light));
    EXPECT_EQ(m_Lit->m_LightReports, 0);
    EXPECT_EQ(m_Lit->m_ShadowReports, 0);
    EXPECT_EQ(m_Lit->m_LightList.size(), 1U);
}

TEST_F(LightsTest, AddLightDropsStaleEntriesAndRefusesADuplicate) {
    CVYRLight* light = NewLight();
    CVYRLight* doomed = NewLight();
    ASSERT_TRUE(m_Lit->AddLight(doomed));
    ASSERT_TRUE(m_Lit->AddLight(light));
    // Releasing the light leaves its entry in the node's list. The refused AddLight below still
    // prunes it, taking the list from two entries to one.
    vyr::VYR_ReleaseNode(doomed);
    EXPECT_FALSE(m_Lit->AddLight(light));
    EXPECT_EQ(m_Lit->m_LightList,
              (std::vector<NODE_INFO>{{light->GetID(), light->GetRegistryIdx()}}));
}

TEST_F(LightsTest, LightsTakeNoLights) {
    CVYRLight* light = NewLight();
    CVYRLight* other = NewLight();
    // The refusal happens on the receiving side, before either list changes: no entry in light, no
    // user in other.
    EXPECT_FALSE(light->AddLight(other));
    EXPECT_FALSE(light->RemoveLight(other));
    EXPECT_TRUE(
        m_Log.Contains("VYR WarnMsg: CVYRNode->AddLight() => Can't add a light into "
                       "another light node!"));
    EXPECT_TRUE(
        m_Log.Contains("VYR WarnMsg: CVYRNode->RemoveLight() => A light node can't call "
                       "this function!"));
    EXPECT_TRUE(light->m_LightList.empty());
    EXPECT_TRUE(other->GetUserList().empty());
}

TEST_F(LightsTest, RemoveLightTellsTheLightAndReportsOnlyWhenItWasListedAndOn) {
    CVYRLight* on = NewLight();
    CVYRLight* off = NewLight(false);
    ASSERT_TRUE(m_Lit->AddLight(on));
    ASSERT_TRUE(m_Lit->AddLight(off));
    m_Lit->m_LightReports = 0;
    // The dark light goes first, so that the count is seen to stay at 0 before the lit one raises
    // it to 1.
    EXPECT_TRUE(m_Lit->RemoveLight(off));
    EXPECT_EQ(m_Lit->m_LightReports, 0);
    EXPECT_TRUE(m_Lit->RemoveLight(on));
    EXPECT_EQ(m_Lit->m_LightReports, 1);
    EXPECT_TRUE(on->GetUserList().empty());
    EXPECT_FALSE(m_Lit->RemoveLight(on));
    // A null light gets the same false as one that is not listed.
    EXPECT_FALSE(m_Lit->RemoveLight(static_cast<CVYRLight*>(nullptr)));
}

TEST_F(LightsTest, RemoveAllLightsReportsWhenAnyRemovedLightWasOn) {
    CVYRLight* on = NewLight();
    CVYRLight* off = NewLight(false);
    ASSERT_TRUE(m_Lit->AddLight(on));
    ASSERT_TRUE(m_Lit->AddLight(off));
    m_Lit->m_LightReports = 0;
    EXPECT_TRUE(m_Lit->RemoveAllLights());
    EXPECT_TRUE(m_Lit->m_LightList.empty());
    // One report for the whole call, not one per removed light.
    EXPECT_EQ(m_Lit->m_LightReports, 1);
    EXPECT_TRUE(on->GetUserList().empty());
    EXPECT_TRUE(off->GetUserList().empty());
}

TEST_F(LightsTest, LightEditsAreRefusedWhileAFileLoads) {
    CVYRLight* light = NewLight();
    // Set by hand to stand for a load in progress; while it is set, all three edits return false.
    Context().m_bLoading = true;
    EXPECT_FALSE(m_Lit->AddLight(light));
    EXPECT_FALSE(m_Lit->RemoveLight(light));
    EXPECT_FALSE(m_Lit->RemoveAllLights());
    Context().m_bLoading = false;
    EXPECT_TRUE(
        m_Log.Contains("CVYRNode->AddLight() => Could not call this function when loading"));
    EXPECT_TRUE(m_Lit->m_LightList.empty());
}

TEST_F(LightsTest, GetLightListResolvesBySlotAndDropsWhatIsGone) {
    CVYRLight* kept = NewLight();
    CVYRLight* doomed = NewLight();
    ASSERT_TRUE(m_Lit->AddLight(doomed));
    ASSERT_TRUE(m_Lit->AddLight(kept));
    vyr::VYR_ReleaseNode(doomed);
    Context().m_bLoading = true;
    // The released light is left out of the answer at once, but its entry leaves the list only
    // when GetLightList runs outside loading: two entries here, one at the end.
    EXPECT_EQ(m_Lit->GetLightList(), std::vector<uint32_t>{kept->GetID()});
    EXPECT_EQ(m_Lit->m_LightList.size(), 2U);  // kept while loading
    Context().m_bLoading = false;
    EXPECT_EQ(m_Lit->GetLightList(), std::vector<uint32_t>{kept->GetID()});
    EXPECT_EQ(m_Lit->m_LightList.size(), 1U);
}

// A loaded light list names its lights by ID alone; connecting resolves each entry in place, so
// that the later lookups by slot alone find it, and makes the node a user of each light.
TEST_F(LightsTest, ConnectNodeAndLightResolvesLoadedEntriesInPlace) {
    CVYRLight* light = NewLight();
    CVYRNode* below = NewNode();
    ASSERT_TRUE(m_Lit->AddChild(below));
    // Created and destroyed only to get an ID that no longer belongs to a node.
    std::unique_ptr<CVYRNode> gone(NewNode());
    const uint32_t goneID = gone->GetID();
    gone.reset();
    // An index of -1 means no slot is known yet. The three entries are a real light, a dead ID and
    // a live node that is not a light; only the first may survive connecting.
    m_Lit->m_LightList = {{light->GetID(), -1}, {goneID, -1}, {m_Lit->GetID(), -1}};
    below->m_LightList = {{light->GetID(), -1}};
    light->m_LightList = {{light->GetID(), -1}};  // a light is not descended into

    EXPECT_EQ(m_Lit->GetLightList(), std::vector<uint32_t>{});
    EXPECT_TRUE(m_Lit->m_LightList.empty());  // unresolved by slot: dropped

    // Filled again because the GetLightList call above emptied the list. Connecting has to come
    // before the first such lookup, or the loaded entries are lost.
    m_Lit->m_LightList = {{light->GetID(), -1}, {goneID, -1}, {m_Lit->GetID(), -1}};
    EXPECT_TRUE(Root().ConnectNodeAndLight(&Root()));
    EXPECT_EQ(m_Lit->m_LightList,
              (std::vector<NODE_INFO>{{light->GetID(), light->GetRegistryIdx()}}));
    EXPECT_EQ(m_Lit->GetLightList(), std::vector<uint32_t>{light->GetID()});
    EXPECT_EQ(below->GetLightList(), std::vector<uint32_t>{light->GetID()});
    // The parent is visited before its child, which gives this order. The light itself is absent
    // although its own list names it.
    EXPECT_EQ(light->GetUserList(), (std::vector<uint32_t>{m_Lit->GetID(), below->GetID()}));
    EXPECT_EQ(light->m_LightList.size(), 1U);
}

TEST_F(LightsTest, SwitchingALightReportsToItsUsersOnce) {
    CVYRLight* light = NewLight();
    auto* other = new ProbeNode();  // NOLINT: handed to the lit node
    ASSERT_TRUE(m_Lit->AddChild(other));
    ASSERT_TRUE(m_Lit->AddLight(light));
    ASSERT_TRUE(other->AddLight(light));
    m_Lit->m_LightReports = 0;
    other->m_LightReports = 0;
    light->TurnOFF();
    // The child is reached through its own entry and through its parent, once.
    EXPECT_EQ(m_Lit->m_LightReports, 1);
    EXPECT_EQ(other->m_LightReports, 1);
    // Already off, so nothing changes and the count stays at 1.
    light->TurnOFF();
    EXPECT_EQ(m_Lit->m_LightReports, 1);
}

TEST_F(LightsTest, ALightKeepsItsUsersInOrderThroughManyChanges) {
    CVYRLight* light = NewLight();
    std::vector<CVYRNode*> users;
    for (int i = 0; i < 64; ++i) {
        users.push_back(NewNode());
        ASSERT_TRUE(Root().AddChild(users.back()));
        ASSERT_TRUE(light->AddUser(users.back()));
    }
    std::vector<uint32_t> expected;
    for (size_t i = 0; i < users.size(); ++i) {
        // Of 64 users, indices 0, 3, ... 63 are removed (22), 1, 4, ... 61 are released (21), and
        // 2, 5, ... 62 stay (21). The survivors must keep the order in which they were added.
        if (i % 3 == 0) {
            EXPECT_TRUE(light->RemoveUser(users[i]));
        } else if (i % 3 == 1) {
            vyr::VYR_ReleaseNode(users[i]);
        } else {
            expected.push_back(users[i]->GetID());
        }
    }
    EXPECT_EQ(light->GetUserList(), expected);
    // User 0 was already removed and user 2 is still listed, so both calls are refused. Neither is
    // one of the released nodes, whose pointers are not used again.
    EXPECT_FALSE(light->RemoveUser(users[0]));
    EXPECT_FALSE(light->AddUser(users[2]));
}

}  // namespace
}  // namespace test
