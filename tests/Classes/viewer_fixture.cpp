/*
 * Gives each test a running viewer it can drive and inspect. The constructor installs a fake
 * activity and fresh settings as process-wide services, which a host made afterwards finds in
 * place. MakeHost packages pictures, fonts and shaders into a host, and Launch runs the
 * application delegate on it. The helpers below them then look up the live layer, view and scene
 * nodes, save scenes into the scratch folders and turn design points into window taps. Two free
 * functions build file bytes in memory without needing a host.
 */
#include "tests/Classes/viewer_fixture.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <utility>

#include "Classes/app_delegate.h"
#include "platform/services/activity.h"
#include "platform/services/settings.h"
#include "platform/ui/director.h"
#include "vyr/context/context.h"
#include "vyr/context/record_tags.h"
#include "vyr/context/scene_file_format.h"
#include "vyr/image/jpeg_encoder.h"
#include "vyr/types/object.h"

namespace test {

namespace fs = std::filesystem;

// Callers first get m_Self from CallObject; the string and void calls then accept only that very
// object, compared by pointer, and answer nullopt or false for another.
class FakeActivity : public platform::Activity {
public:
    FakeActivity(std::string storage, std::string temp)
        : m_Storage(std::move(storage)), m_Temp(std::move(temp)) {}

    std::optional<platform::HostMethod> FindMethod(platform::MethodKind kind, std::string_view name,
                                                   std::string_view signature) override {
        // Only the name decides whether a method exists; kind and signature are passed back in the
        // handle unchecked.
        for (const char* known : {"rtnActivity", "getStoragePath", "getTempPath", "StartCamera"}) {
            if (name == known) {
                return platform::HostMethod{kind, std::string(name), std::string(signature), this};
            }
        }
        return std::nullopt;
    }
    platform::HostObjectPtr CallObject(const platform::HostMethod& /*method*/,
                                       const platform::HostObject* /*target*/) override {
        return m_Self;
    }
    std::optional<std::string> CallString(const platform::HostMethod& method,
                                          const platform::HostObject* target) override {
        // Every name other than getStoragePath gets the temporary folder.
        if (target != m_Self.get()) return std::nullopt;
        // As Java gives them: without the trailing "/".
        return method.name == "getStoragePath" ? m_Storage : m_Temp;
    }
    bool CallVoid(const platform::HostMethod& method, const platform::HostObject* target) override {
        if (method.name != "StartCamera" || target != m_Self.get()) return false;
        ++m_CameraStarts;
        return true;
    }
    // Counts only the calls CallVoid accepted, so a wrong name or target leaves it unchanged.
    int m_CameraStarts = 0;

private:
    std::string m_Storage;
    std::string m_Temp;
    platform::HostObjectPtr m_Self = std::make_shared<platform::HostObject>();
};

namespace {

const fs::path kResources = ORBEL_RESOURCE_DIR;

std::vector<unsigned char> ReadBytes(const fs::path& path) {
    const std::string text = ReadFile(path);
    return {text.begin(), text.end()};
}

}  // namespace

// The activity is built from the paths of both scratch folders, so they must stay declared before
// m_Activity in the class: members are initialized in declaration order.
ViewerTest::ViewerTest()
    : m_Activity(
          std::make_shared<FakeActivity>(m_Storage.Path().string(), m_Temp.Path().string())) {
    platform::SetActivity(m_Activity);
    platform::SetSettings(std::make_shared<platform::Settings>());
    // The samples are not packaged here: tests of the first start say so themselves.
    platform::GetSettings().SetBool("AppInstalled", true);
}

ViewerTest::~ViewerTest() {
    // The host goes first, while settings and activity are still installed. Left to the member
    // destructors, it would be torn down after both had been set to null.
    m_Host.reset();
    platform::SetSettings(nullptr);
    platform::SetActivity(nullptr);
}

void ViewerTest::MakeHost(int width, int height) {
    m_Host = std::make_unique<HeadlessHost>(width, height);
    for (const auto& entry : fs::recursive_directory_iterator(kResources)) {
        if (!entry.is_regular_file()) continue;
        // Pictures and fonts keep their path below the resource folder, while shaders are taken
        // from one flat folder and put under "Shaders/".
        const fs::path relative = fs::relative(entry.path(), kResources);
        if (relative.extension() != ".png" && relative.extension() != ".fnt") continue;
        m_Host->writePackagedFile(relative.string(), ReadBytes(entry.path()));
    }
    for (const auto& entry : fs::directory_iterator(ORBEL_SHADER_DIR)) {
        m_Host->writePackagedFile("Shaders/" + entry.path().filename().string(),
                                  ReadBytes(entry.path()));
    }
}

void ViewerTest::Launch(bool skipTitle) {
    // A test that needs another view size or extra packaged files calls MakeHost itself before
    // this.
    if (!m_Host) MakeHost(1024, 768);
    ASSERT_TRUE(m_Host->launch(std::make_unique<AppDelegate>()));
    // A little over the second for which the title shows.
    if (skipTitle) m_Host->advance(1.1);
}

HelloWorld& ViewerTest::Layer() {
    HelloWorld* layer = FindMainLayer();
    EXPECT_NE(layer, nullptr);
    return *layer;
}

VyrView& ViewerTest::View() {
    return *Layer().GetView();
}

vyr::CVYRNode* ViewerTest::Named(const std::string& name) {
    // A std::function, because the lambda has to call itself. The search starts at the context, so
    // the root's own name counts too.
    std::function<vyr::CVYRNode*(vyr::CVYRNode&)> find = [&](vyr::CVYRNode& node) {
        if (node.GetName() == name) return &node;
        for (const auto& child : node.Children()) {
            if (vyr::CVYRNode* found = find(*child)) return found;
        }
        // The cast keeps all returns of the lambda the same type, which its deduced return type
        // requires.
        return static_cast<vyr::CVYRNode*>(nullptr);
    };
    return find(*View().GetContext());
}

std::string ViewerTest::SaveScene(const std::string& name, bool icon) {
    vyr::CVYR& context = *View().GetContext();
    // Only a childless scene gets the group; otherwise the scene is saved as it stands. The group
    // stays in the live context afterwards.
    if (context.GetChildListSize() == 0) context.AddChild(new vyr::CVYRObj("group"));
    std::string path = Stored(name);
    std::string iconPath;
    if (icon) {
        iconPath = (m_Temp.Path() / "icon.jpg").string();
        const std::vector<unsigned char> jpeg = SolidJpeg(32, 24, 40, 200, 40);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the save below is given its path.
        std::ofstream(iconPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()),
                   static_cast<std::streamsize>(jpeg.size()));
    }
    EXPECT_TRUE(context.SaveSceneGraphFile(
        path, iconPath, 0.0f,
        icon ? vyr::_VYR_IMG_FILE_FORMAT::Jpeg : vyr::_VYR_IMG_FILE_FORMAT::None));
    return path;
}

int ViewerTest::CameraStarts() const {
    return m_Activity->m_CameraStarts;
}

std::pair<float, float> ViewerTest::ToWindow(platform::Vec2 point) const {
    const platform::GlView& view = *m_Host->director().getGlView();
    const platform::Affine toPixels = view.pointsToPixels();
    const platform::Vec2 pixels = toPixels.apply(point);
    // Window y runs downwards: in a frame 768 high, a point 100 pixels above the bottom comes out
    // at 668.
    return {pixels.x, view.getFrameSize().height - pixels.y};
}

void ViewerTest::TapNode(const platform::Node* node) {
    ASSERT_NE(node, nullptr);
    // The bounding box is in the parent's coordinates, so the parent's transform takes it to the
    // world; the node must therefore have a parent.
    const platform::Rect box = node->getParent()->nodeToWorld().apply(node->getBoundingBox());
    const auto [x, y] =
        ToWindow({box.minX() + box.size.width / 2.0f, box.minY() + box.size.height / 2.0f});
    m_Host->tap(x, y);
}

// Format, size and dimensions go into the descriptor as given, without being compared with the
// data, so a test can describe an icon that its bytes don't match.
std::vector<unsigned char> SceneFileWithIcon(uint32_t format, uint32_t dataSize, uint32_t width,
                                             uint32_t height,
                                             const std::vector<unsigned char>& data) {
    vyr::VYR_FILE_HEADER header;
    header.dwMagic = vyr::kSceneFileMagic;
    header.dwHeaderSize = sizeof(header);
    header.bIcon = 1;
    vyr::VYR_ICON_IMAGE_DESC desc;
    desc.Format = static_cast<vyr::_VYR_IMG_FILE_FORMAT>(format);
    desc.DataSize = dataSize;
    desc.Width = width;
    desc.Height = height;
    std::vector<unsigned char> bytes(sizeof(header) + sizeof(desc) + data.size());
    std::memcpy(bytes.data(), &header, sizeof(header));
    std::memcpy(bytes.data() + sizeof(header), &desc, sizeof(desc));
    // An empty vector may return a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!data.empty())
        std::memcpy(bytes.data() + sizeof(header) + sizeof(desc), data.data(), data.size());
    return bytes;
}

std::vector<unsigned char> SolidJpeg(int width, int height, unsigned char r, unsigned char g,
                                     unsigned char b) {
    std::vector<unsigned char> rgb;
    for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {r, g, b});
    // Room for the raw picture and 4096 bytes more: 32 x 24 gives 2304 + 4096 = 6400. The
    // encoder's returned size then cuts off the unused tail.
    std::vector<unsigned char> jpeg(static_cast<size_t>(width * height * 3 + 4096));
    const int32_t size =
        vyr::save_jpeg(jpeg.data(), static_cast<int32_t>(jpeg.size()), rgb.data(), width, height);
    jpeg.resize(static_cast<size_t>(size));
    return jpeg;
}

}  // namespace test
