#include "platform/ui/texture.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/services/assets.h"
#include "platform/services/log.h"

namespace platform {
namespace {

// Every live texture, so that a lost context can be made good. GL thread only.
std::vector<Texture*>& registry() {
    static std::vector<Texture*> textures;
    return textures;
}

std::map<std::string, std::weak_ptr<Texture>>& fileCache() {
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<Texture> Texture::fromPicture(Picture picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
        Log(LogPriority::Error, "ui", "a texture needs RGBA pixels of its size");
        return nullptr;
    }
    return std::make_shared<Texture>(std::move(picture));
}

std::shared_ptr<Texture> Texture::fromFile(const std::string& name) {
    auto& cache = fileCache();
    if (auto found = cache.find(name); found != cache.end()) {
        if (auto texture = found->second.lock()) return texture;
    }
    const auto bytes = GetAssets().Read(name);
    if (!bytes) {
        Log(LogPriority::Error, "ui", "picture not found: " + name);
        return nullptr;
    }
    auto picture = decodePicture(*bytes, name);
    if (!picture) return nullptr;
    auto texture = fromPicture(std::move(*picture));
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    cache[name] = texture;
    return texture;
}

Texture::Texture(Picture picture) : m_Picture(std::move(picture)) {
    registry().push_back(this);
}

Texture::~Texture() {
    std::erase(registry(), this);
}

GLuint Texture::name() {
    if (!m_Name) upload();
    return m_Name.get();
}

void Texture::upload() {
    GLuint name = 0;
    glGenTextures(1, &name);
    m_Name = GlTexture(name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Sides need not be powers of two: ES 2 allows that without mipmaps and with clamping.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_Picture.width, m_Picture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, m_Picture.rgba.data());
}

void Texture::rebuildAll() {
    for (Texture* texture : registry()) {
        texture->m_Name.abandon();
        texture->upload();
    }
}

size_t Texture::liveCount() {
    return registry().size();
}

}  // namespace platform
