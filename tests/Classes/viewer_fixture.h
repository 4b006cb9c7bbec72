#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/hello_world.h"
#include "Classes/vyr_view.h"
#include "tests/support/host/headless_host.h"
#include "tests/support/scratch_folder.h"

namespace test {

// The host activity as the viewer sees it on a phone: its folders and the camera preview.
class FakeActivity;

// The whole viewer on the host without a window: the real pictures, font and shaders packaged,
// a storage and a temporary folder of its own, settings in memory. Launch() runs the delegate as
// a phone's host does; the title then shows for a second.
class ViewerTest : public ::testing::Test {
protected:
    ViewerTest();
    ~ViewerTest() override;

    void MakeHost(int width, int height);
    // Launches and, unless asked not to, waits out the title picture.
    void Launch(bool skipTitle = true);

    HelloWorld& Layer();
    VyrView& View();
    // The first node of the view's scene with that name, depth first; null when there is none.
    vyr::CVYRNode* Named(const std::string& name);
    // A scene file saved by the engine, holding one empty group object, under the storage folder;
    // with a green JPEG icon when asked.
    std::string SaveScene(const std::string& name, bool icon = false);
    // A file of the storage folder.
    std::string Stored(const std::string& name) const { return (m_Storage / name).string(); }
    int CameraStarts() const;

    // Window pixels of a point of the design, y upwards.
    std::pair<float, float> ToWindow(platform::Vec2 point) const;
    // Taps at the centre of a node, in window pixels.
    void TapNode(const platform::Node* node);

    std::unique_ptr<HeadlessHost> m_Host;
    ScratchFolder m_Storage;
    ScratchFolder m_Temp;
    std::shared_ptr<FakeActivity> m_Activity;
};

// The bytes of a scene file's header with an icon block of the given descriptor and data.
std::vector<unsigned char> SceneFileWithIcon(uint32_t format, uint32_t dataSize, uint32_t width,
                                             uint32_t height,
                                             const std::vector<unsigned char>& data);
// A JPEG of a width x height RGB picture of one colour.
std::vector<unsigned char> SolidJpeg(int width, int height, unsigned char r, unsigned char g,
                                     unsigned char b);

}  // namespace test
