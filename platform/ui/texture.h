#pragma once

#include <memory>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/gl_objects.h"
#include "platform/ui/picture.h"

namespace platform {

// A picture on the GPU. It keeps its pixels, so that it can be made again after the GL context
// was lost; the 2D layer's pictures are small. GL thread only.
class Texture {
public:
    // Nothing when the data is not a picture; the failure is logged.
    static std::shared_ptr<Texture> fromPicture(Picture picture);
    // A packaged PNG or JPEG, shared by all who ask for the same name while one of them holds it.
    static std::shared_ptr<Texture> fromFile(const std::string& name);

    explicit Texture(Picture picture);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Pixels, the size of a sprite that shows it unscaled in points.
    int pixelWidth() const { return m_Picture.width; }
    int pixelHeight() const { return m_Picture.height; }
    const Picture& picture() const { return m_Picture; }
    // Uploads on first use.
    GLuint name();

    // After a lost context: every live texture forgets its name and uploads again.
    static void rebuildAll();
    static size_t liveCount();

private:
    void upload();

    Picture m_Picture;
    GlTexture m_Name;
};

}  // namespace platform
