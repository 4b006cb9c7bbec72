/*
 * Turns a scene into picture files in three stages that share no state beyond the current GL
 * context. RenderScene draws one frame and reads it back as a Picture, Shrink averages blocks of
 * it, and WriteJpeg or WritePng stores the result. The rows stay bottom up through the first two
 * stages; WritePng reverses them as it writes. A picture drawn at a multiple of the wanted size
 * and then shrunk gets smoothed edges.
 */
#include "tools/make_samples/render.h"

#include <GLES2/gl2.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "vyr/context/context.h"
#include "vyr/image/jpeg_encoder.h"
#include "vyr/util/projection.h"

namespace samples {
namespace {

// What the viewer's 3D view uses (its field of view in degrees, and its depth range).
constexpr float kFieldOfView = 45.0f;
constexpr float kFarPerRadius = 6.0f;
constexpr float kNearPerFar = 1.0f / 1000.0f;
// The viewer's window behind the model.
constexpr float kBackground = 0.18f;

// unique_ptr calls its deleter only for a non-null pointer, so fclose never receives null here.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

Picture RenderScene(vyr::CVYR& scene, const CameraSpot& spot, int width, int height,
                    float seconds) {
    glViewport(0, 0, width, height);
    // glClear obeys the scissor test and the write masks, so state left by an earlier draw could
    // keep parts of the old colour, depth or stencil.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(kBackground, kBackground, kBackground, 1.0f);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    float radius = 1.0f;
    // A missing, non-finite or non-positive radius would spoil both clip planes, so 1 stands in.
    if (!scene.GetRadius(radius) || !std::isfinite(radius) || radius <= 0.0f) radius = 1.0f;
    vyr::D3DXVECTOR3 centre(0.0f, 0.0f, 0.0f);
    scene.GetCenter(centre, false);
    const vyr::D3DXVECTOR3 toEye = spot.eye - centre;
    // The eye's distance is added so that the far plane stays behind the model however far back
    // the camera is. With radius 1 and the eye 4 units from the centre, far is 6 + 4 = 10 and near
    // 0.01.
    const float farPlane = kFarPerRadius * radius +
                           std::sqrt(toEye.x * toEye.x + toEye.y * toEye.y + toEye.z * toEye.z);
    vyr::D3DXMATRIX projection;
    vyr::VYR_GenGLPerspProjMat(&projection._11, kFieldOfView,
                               static_cast<float>(width) / static_cast<float>(height),
                               farPlane * kNearPerFar, farPlane);

    scene.SaveGLStates();
    glViewport(0, 0, width, height);
    scene.SetProjMat(projection, false);
    // Type 0 is a single view, for which SetCameraMat leaves the two stereo distances unused.
    scene.SetCameraMat(CameraMatrix(spot), 0, 15.0f, 105.0f);
    scene.SetTimer(seconds, seconds);
    scene.RenderEx();
    scene.RestoreGLStates();

    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    // With an alignment of 8, a picture 3 pixels wide would have its 12-byte rows padded to 16 and
    // overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GLES2 guarantees this format and type pair for reading, so alpha is fetched too and dropped
    // in the copy below.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        for (size_t c = 0; c < 3; ++c) picture.rgb[i * 3 + c] = rgba[i * 4 + c];
    }
    return picture;
}

// The factor must be at least 1. Rows and columns that don't fill a block are left out: a width of
// 10 with factor 4 gives 2 pixels, and the last 2 columns go unread.
Picture Shrink(const Picture& picture, int factor) {
    Picture out{picture.width / factor, picture.height / factor, {}};
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) {
                        const size_t from = (static_cast<size_t>(y * factor + dy) * picture.width +
                                             x * factor + dx) *
                                            3;
                        sum += picture.rgb[from + c];
                    }
                }
                // The division drops the fraction: 10, 11, 11 and 11 sum to 43 and give 10. A mean
                // of bytes always fits a byte.
                out.rgb[(static_cast<size_t>(y) * out.width + x) * 3 + c] =
                    static_cast<uint8_t>(sum / (factor * factor));
            }
        }
    }
    return out;
}

bool WriteJpeg(const Picture& picture, const std::string& path) {
    return vyr::save_jpeg_ToFile(path.c_str(), picture.rgb.data(), picture.width, picture.height);
}

bool WritePng(const Picture& picture, const std::string& path) {
    // Opened before setjmp, so a jump back from libpng skips no destructor and the file is closed
    // on every return.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either create call; the destroy call accepts a null png.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports a failed write by jumping back here.
    if (setjmp(png_jmpbuf(png)) != 0) {  // NOLINT(cert-err52-cpp)
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // GL's rows run bottom up; the file's top down.
    for (int y = picture.height - 1; y >= 0; --y) {
        png_write_row(png, picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Bytes may still sit in stdio's buffer, and a full disk may show only when they are flushed.
    // The closer can't report that, so the result is taken here.
    return std::fflush(file.get()) == 0;
}

}  // namespace samples
