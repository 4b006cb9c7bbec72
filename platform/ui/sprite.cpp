#include "platform/ui/sprite.h"

#include <utility>

#include "platform/ui/renderer.h"
#include "platform/ui/texture.h"

namespace platform {

std::unique_ptr<Sprite> Sprite::create(const std::string& pictureName) {
    return createWithTexture(Texture::fromFile(pictureName));
}

std::unique_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    return std::make_unique<Sprite>(std::move(texture));
}

std::unique_ptr<Sprite> Sprite::createWithPixels(std::span<const unsigned char> pixels, int width,
                                                 int height, int components) {
    auto picture = pictureFromPixels(pixels, width, height, components);
    if (!picture) return nullptr;
    return createWithTexture(Texture::fromPicture(std::move(*picture)));
}

Sprite::Sprite(std::shared_ptr<Texture> texture) {
    setAnchorPoint({0.5F, 0.5F});
    setTexture(std::move(texture));
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    m_Texture = std::move(texture);
    if (m_Texture) {
        setContentSize({static_cast<float>(m_Texture->pixelWidth()),
                        static_cast<float>(m_Texture->pixelHeight())});
    }
}

void Sprite::draw(Renderer& renderer, const Affine& toWorld) {
    if (m_Texture) renderer.drawTexture(m_Texture, Rect{{}, getContentSize()}, toWorld);
}

}  // namespace platform
