#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/ui/node.h"

namespace platform {

class Texture;

// Shows one picture, one point per pixel, anchored at its centre.
class Sprite : public Node {
public:
    // A packaged PNG or JPEG; null when it is missing or broken (logged).
    static std::unique_ptr<Sprite> create(const std::string& pictureName);
    // Null for a null texture.
    static std::unique_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);
    // Rows top first of 1 (grey), 3 (RGB) or 4 (RGBA) bytes a pixel; null when the sizes do
    // not match the data.
    static std::unique_ptr<Sprite> createWithPixels(std::span<const unsigned char> pixels,
                                                    int width, int height, int components);

    explicit Sprite(std::shared_ptr<Texture> texture);

    // Also makes the content size that of the new picture.
    void setTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& getTexture() const { return m_Texture; }

    void draw(Renderer& renderer, const Affine& toWorld) override;

private:
    std::shared_ptr<Texture> m_Texture;
};

}  // namespace platform
