#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/sprite.h"
#include "tests/support/gl_context.h"
#include "tests/support/host/headless_host.h"
#include "tests/support/host/png_writer.h"

namespace test {

// The colour the director clears to: 0.18 of full scale.
constexpr uint32_t kBackground = Rgba(46, 46, 46);
constexpr uint32_t kRed = Rgba(255, 0, 0);
constexpr uint32_t kGreen = Rgba(0, 255, 0);
constexpr uint32_t kBlue = Rgba(0, 0, 255);
constexpr uint32_t kWhite = Rgba(255, 255, 255);

// A 256 x 192 window whose design resolution is its size, so that a point is a pixel. A scene
// runs; y in the window counts from the top, y in the scene from the bottom.
class UiTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 192;

    UiTest() { host.director().runWithScene(platform::Scene::create()); }

    platform::Scene& scene() { return *host.director().getRunningScene(); }

    // A packaged picture of one colour.
    std::string picture(const std::string& name, int width, int height, uint32_t rgba) {
        host.writePackagedFile(name, solidPng(width, height, rgba));
        return name;
    }
    // A sprite of one colour, its lower left corner at (x, y) of the scene.
    std::unique_ptr<platform::Sprite> block(int width, int height, uint32_t rgba, float x,
                                            float y) {
        auto sprite = platform::Sprite::create(
            picture("block" + std::to_string(++m_Pictures) + ".png", width, height, rgba));
        sprite->setAnchorPoint({0.0F, 0.0F});
        sprite->setPosition({x, y});
        return sprite;
    }
    // The pixel at (x, y) of the scene, y upwards.
    uint32_t scenePixel(int x, int y) { return host.pixelAt(x, kHeight - 1 - y); }

    HeadlessHost host{kWidth, kHeight};

private:
    int m_Pictures = 0;
};

}  // namespace test
