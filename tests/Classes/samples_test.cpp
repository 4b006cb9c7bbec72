// The packaged samples as a new user meets them: copied and shown on the first start, listed
// with their icons, and each doing what its name says.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Classes/hello_world.h"
#include "Classes/model_folder.h"
#include "Classes/vyr_view.h"
#include "platform/services/settings.h"
#include "platform/ui/director.h"
#include "platform/ui/label.h"
#include "tests/Classes/viewer_fixture.h"
#include "tests/support/scratch_folder.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSamples[] = {"bottle_jade2.vexm", "Escalator_Up.vexm", "FerrisWheel.vexm",
                                    "MingChair.vexm"};
constexpr int kWidth = 512;
constexpr int kHeight = 384;

struct Rgb {
    int r, g, b;
};

class Samples : public ViewerTest {
protected:
    // A first start with the four samples packaged as the program ships them.
    void LaunchFirstStart() {
        platform::GetSettings().SetBool("AppInstalled", false);
        MakeHost(kWidth, kHeight);
        for (const char* sample : kSamples) {
            const std::string bytes = ReadFile(fs::path(ORBEL_RESOURCE_DIR) / sample);
            m_Host->writePackagedFile(sample, {bytes.begin(), bytes.end()});
        }
        Launch();
    }

    vyr::CVYR& Context() { return *View().GetContext(); }

    // Where a world point appears in the window, in pixels from the top left.
    std::pair<float, float> OnScreen(const vyr::D3DXVECTOR3& point) {
        vyr::D3DXMATRIX toClip;
        const vyr::D3DXMATRIX view = Context().GetViewMat();
        vyr::D3DXMatrixMultiply(&toClip, &view, &Context().m_DevProjMat);
        vyr::D3DXVECTOR3 ndc;
        vyr::D3DXVec3TransformCoord(&ndc, &point, &toClip);
        return {(ndc.x + 1.0f) / 2.0f * kWidth, (1.0f - ndc.y) / 2.0f * kHeight};
    }

    static vyr::D3DXVECTOR3 WorldPosition(vyr::CVYRNode& node) {
        vyr::D3DXMATRIX world;
        node.GetMatrixInWorldSpace(&world, true);
        return {world._41, world._42, world._43};
    }

    Rgb Pixel(int x, int y) const {
        const uint32_t rgba = m_Host->pixelAt(x, y);
        return {static_cast<int>(rgba & 0xFF), static_cast<int>((rgba >> 8) & 0xFF),
                static_cast<int>((rgba >> 16) & 0xFF)};
    }
    // The whole view, row by row.
    std::vector<Rgb> Picture() const {
        std::vector<Rgb> pixels;
        pixels.reserve(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) pixels.push_back(Pixel(x, y));
        }
        return pixels;
    }
    // Of the pixels that differ clearly between two views, how many are darker in the first,
    // and how many greener.
    struct Difference {
        int changed = 0;
        int darker = 0;
        int greener = 0;
    };
    static Difference Changed(const std::vector<Rgb>& first, const std::vector<Rgb>& second) {
        Difference d;
        for (size_t i = 0; i < first.size() && i < second.size(); ++i) {
            const Rgb& a = first[i];
            const Rgb& b = second[i];
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24) continue;
            ++d.changed;
            if (a.r + a.g + a.b < b.r + b.g + b.b) ++d.darker;
            if (a.g - b.g > a.r - b.r + 10) ++d.greener;
        }
        return d;
    }
};

TEST_F(Samples, TheFirstStartCopiesThemAndShowsTheJadeBottle) {
    LaunchFirstStart();
    EXPECT_TRUE(m_Host->messageBoxes().empty());
    for (const char* sample : kSamples) {
        EXPECT_EQ(ReadFile(Stored(sample)), ReadFile(fs::path(ORBEL_RESOURCE_DIR) / sample));
        // Copied to every phone on its first start.
        EXPECT_LE(fs::file_size(Stored(sample)), 1U << 20) << sample;
    }
    ASSERT_EQ(View().GetLoadFileName(), "bottle_jade2.vexm");
    EXPECT_EQ(Layer().FileLabel()->getString(), "bottle_jade2.vexm");

    // Green stone in the middle of the view, and somewhere on it a pale highlight.
    m_Host->frame();
    vyr::CVYRNode* vase = Named("Vase");
    ASSERT_NE(vase, nullptr);
    vyr::D3DXVECTOR3 high;
    vyr::D3DXVECTOR3 low;
    ASSERT_TRUE(vase->GetBoundMaxMinVtxInWorldSpace(high, low));
    const auto [x0, y0] = OnScreen({low.x, high.y, 0.0f});
    const auto [x1, y1] = OnScreen({high.x, low.y, 0.0f});
    int green = 0;
    int pixels = 0;
    int brightest = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
            const Rgb c = Pixel(x, y);
            ++pixels;
            if (c.g > c.r + 40 && c.g > c.b + 20) ++green;
            brightest = std::max(brightest, std::min({c.r, c.g, c.b}));
        }
    }
    ASSERT_GT(pixels, 1000);
    EXPECT_GT(green, pixels / 3);
    EXPECT_GT(brightest, 150) << "no highlight";
}

TEST_F(Samples, EachIsListedWithItsIconAndOpensFramedByItsCamera) {
    LaunchFirstStart();
    for (const char* sample : kSamples) {
        SCOPED_TRACE(sample);
        vyr::VYR_ICON_IMAGE_DESC desc;
        ASSERT_TRUE(Context().GetIconImgDesc(Stored(sample), desc));
        EXPECT_EQ(desc.Format, vyr::_VYR_IMG_FILE_FORMAT::Jpeg);
        EXPECT_EQ(desc.Width, 256U);
        EXPECT_EQ(desc.Height, 200U);
        EXPECT_TRUE(MakeModelIcon(Context(), Stored(sample)).usable);

        ASSERT_TRUE(View().LoadVYR(Stored(sample)));
        // The model's centre lies in the middle half of the view, in front of the camera, and
        // the camera stands off by a few times its size.
        vyr::D3DXVECTOR3 centre;
        float radius = 0.0f;
        ASSERT_TRUE(Context().GetCenter(centre, false));
        ASSERT_TRUE(Context().GetRadius(radius));
        const auto [x, y] = OnScreen(centre);
        EXPECT_GT(x, kWidth / 4.0f);
        EXPECT_LT(x, kWidth * 3 / 4.0f);
        EXPECT_GT(y, kHeight / 4.0f);
        EXPECT_LT(y, kHeight * 3 / 4.0f);
        const vyr::D3DXVECTOR3 toCamera = View().GetCameraPos() - centre;
        const float distance = vyr::D3DXVec3Length(&toCamera);
        EXPECT_GT(distance, 1.2f * radius);
        EXPECT_LT(distance, 4.0f * radius);
    }
}

TEST_F(Samples, TheEscalatorsStepsRunRoundTheirLoop) {
    LaunchFirstStart();
    ASSERT_TRUE(View().LoadVYR(Stored("Escalator_Up.vexm")));
    std::vector<vyr::CVYRNode*> steps;
    for (int i = 1; vyr::CVYRNode* step = Named("Step " + std::to_string(i)); ++i) {
        steps.push_back(step);
    }
    ASSERT_GT(steps.size(), 20U);
    m_Host->frame();
    std::vector<vyr::D3DXVECTOR3> before;
    before.reserve(steps.size());
    for (vyr::CVYRNode* step : steps) before.push_back(WorldPosition(*step));
    // After one step's travel (0.8 s), each step stands where the one ahead of it stood, the
    // last where the first was; and they go on.
    for (int round = 0; round < 2; ++round) {
        m_Host->advance(0.8);
        for (size_t i = 0; i < steps.size(); ++i) {
            const vyr::D3DXVECTOR3 now = WorldPosition(*steps[i]);
            const vyr::D3DXVECTOR3 ahead = before[(i + 1 + round) % steps.size()];
            EXPECT_NEAR(now.x, ahead.x, 0.005f) << "step " << i << " round " << round;
            EXPECT_NEAR(now.y, ahead.y, 0.005f) << "step " << i << " round " << round;
            EXPECT_TRUE(steps[i]->DoesAnimationPlay(false, true));
        }
    }
    // They climb between the floors, 2.4 m apart.
    std::vector<float> heights;
    heights.reserve(steps.size());
    for (vyr::CVYRNode* step : steps) heights.push_back(WorldPosition(*step).y);
    EXPECT_GT(*std::max_element(heights.begin(), heights.end()) -
                  *std::min_element(heights.begin(), heights.end()),
              2.0f);
}

TEST_F(Samples, ATapTurnsTheFerrisWheelWithItsCabinsLevelAndAChime) {
    LaunchFirstStart();
    ASSERT_TRUE(View().LoadVYR(Stored("FerrisWheel.vexm")));
    vyr::CVYRNode* wheel = Named("Wheel");
    vyr::CVYRNode* cabin = Named("Cabin 1");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(cabin, nullptr);
    m_Host->frame();
    EXPECT_FALSE(wheel->DoesAnimationPlay(true, true)) << "it waits for a tap";
    const vyr::D3DXVECTOR3 hub = WorldPosition(*wheel);
    const vyr::D3DXVECTOR3 hinge = WorldPosition(*cabin);
    m_Host->audio().Clear();

    const auto [x, y] = OnScreen(hub);
    m_Host->tap(x, y);
    ASSERT_TRUE(wheel->DoesAnimationPlay(false, false));
    // A quarter turn takes 6 s; the cabin's hinge has gone a quarter round the hub, and the
    // cabin hangs as it did.
    m_Host->advance(6.0);
    const vyr::D3DXVECTOR3 from = hinge - hub;
    const vyr::D3DXVECTOR3 to = WorldPosition(*cabin) - hub;
    EXPECT_NEAR(vyr::D3DXVec3Length(&to), vyr::D3DXVec3Length(&from), 0.01f);
    EXPECT_NEAR(vyr::D3DXVec3Dot(&from, &to), 0.0f, 0.1f);
    vyr::D3DXMATRIX hanging;
    cabin->GetMatrixInWorldSpace(&hanging, true);
    EXPECT_NEAR(hanging._22, 1.0f, 1e-3f);
    EXPECT_NEAR(hanging._11, 1.0f, 1e-3f);

    // The chime is a sound file the scene carries.
    std::string played;
    for (const std::string& call : m_Host->audio().Calls()) {
        if (call.rfind("play ", 0) == 0) played = call.substr(5, call.find(" loop=") - 5);
    }
    ASSERT_FALSE(played.empty()) << "no chime";
    const std::string wav = ReadFile(played);
    ASSERT_GT(wav.size(), 1000U);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
}

TEST_F(Samples, TheMingChairIsTexturedWood) {
    LaunchFirstStart();
    ASSERT_TRUE(View().LoadVYR(Stored("MingChair.vexm")));
    auto* wood = dynamic_cast<vyr::CVYRShape*>(Named("Wood"));
    ASSERT_NE(wood, nullptr);
    EXPECT_TRUE(wood->HasTexture());
    m_Host->frame();
    // The splat, in the middle of the back: warm brown, red over green over blue.
    vyr::D3DXVECTOR3 high;
    vyr::D3DXVECTOR3 low;
    ASSERT_TRUE(wood->GetBoundMaxMinVtxInWorldSpace(high, low));
    const auto [x, y] = OnScreen({(high.x + low.x) / 2.0f, 0.85f, low.z + 0.02f});
    const Rgb c = Pixel(static_cast<int>(x), static_cast<int>(y));
    EXPECT_GT(c.r, c.g + 20) << c.r << " " << c.g << " " << c.b;
    EXPECT_GT(c.g, c.b + 20) << c.r << " " << c.g << " " << c.b;
}

// Each case as the sample opens, and again after the user turned and zoomed it.
template <class Case, size_t N>
std::vector<std::pair<Case, bool>> Cross(const Case (&cases)[N]) {
    std::vector<std::pair<Case, bool>> all;
    for (const Case& each : cases) {
        all.emplace_back(each, false);
        all.emplace_back(each, true);
    }
    return all;
}

// Each effect a sample carries shows, as the sample opens and after the user turns the model and
// zooms in: switched off, the picture changes in many pixels, and a mirror's share of them shows
// what it mirrors.
TEST_F(Samples, EachShowsItsShadowsAndMirrors) {
    enum class Effect { Shadow, Mirror };
    struct Case {
        const char* sample;
        const char* node;  // the caster, or the mirror
        Effect effect;
        int changed;  // at least this many pixels of the 512 x 384 view
    };
    const Case cases[] = {
        {"bottle_jade2.vexm", "Plinth", Effect::Mirror, 3000},
        {"bottle_jade2.vexm", "JadeBottle", Effect::Shadow, 300},
        {"Escalator_Up.vexm", "Balustrades", Effect::Shadow, 1000},
        {"FerrisWheel.vexm", "Wheel", Effect::Shadow, 1000},
        {"FerrisWheel.vexm", "Stand", Effect::Shadow, 300},
        {"MingChair.vexm", "MingChair", Effect::Shadow, 1000},
    };
    LaunchFirstStart();
    for (const auto& [c, moved] : Cross(cases)) {
        SCOPED_TRACE(std::string(c.sample) + " " + c.node + (moved ? ", turned and zoomed" : ""));
        ASSERT_TRUE(View().LoadVYR(Stored(c.sample)));
        if (moved) {
            m_Host->frame();
            const std::vector<Rgb> stored = Picture();
            // A drag from the model's middle turns it; two fingers moving apart zoom in.
            vyr::D3DXVECTOR3 centre;
            ASSERT_TRUE(Context().GetCenter(centre, false));
            const auto [cx, cy] = OnScreen(centre);
            m_Host->drag(cx, cy, cx + 80.0f, cy + 15.0f, 8);
            platform::Director& director = m_Host->director();
            const platform::TouchPoint apart[] = {{1, cx - 40.0f, cy}, {2, cx + 40.0f, cy}};
            director.touchesBegan(apart);
            const platform::TouchPoint further[] = {{1, cx - 60.0f, cy}, {2, cx + 60.0f, cy}};
            director.touchesMoved(further);
            director.touchesEnded(further);
            m_Host->frame();
            // The zoom scales the root.
            vyr::D3DXMATRIX root;
            Context().GetMatrix(&root, false);
            EXPECT_GT(root._11, 1.4f);
            EXPECT_GT(Changed(stored, Picture()).changed, 5000) << "nothing turned";
        }
        // The escalator's steps run on: held still, only the effect changes the picture.
        Context().StopAnimation(true, true);
        vyr::CVYRNode* node = Named(c.node);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(c.effect == Effect::Mirror ? node->m_bReflection : node->m_bShadow, true);
        m_Host->frame();
        const std::vector<Rgb> with = Picture();
        if (c.effect == Effect::Mirror) {
            ASSERT_TRUE(node->EnableReflection(false));
        } else {
            ASSERT_TRUE(node->EnableShadow(false, node->m_ShadowType, false, 0, false));
        }
        m_Host->frame();
        const auto [changed, darker, greener] = Changed(with, Picture());
        EXPECT_GE(changed, c.changed);
        if (c.effect == Effect::Shadow) {
            // A shadow only darkens.
            EXPECT_GT(darker, changed * 9 / 10);
        } else {
            // The green stone, seen in the dark lacquer.
            EXPECT_GT(greener, changed / 2);
        }
    }
}

}  // namespace
}  // namespace test
