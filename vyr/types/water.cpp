/*
 * Turns a mesh into a water surface and manages the GL objects it needs. Construction converts the
 * geometry to position plus one texture set, takes the water plane from the first triangle and
 * then calls Init. CreateGLResources builds the ripple texture from the wave values, together with
 * the reflection and refraction targets and the framebuffer they share, and records in
 * m_bTargetUsable whether rendering into them works. The wave values can be changed later, which
 * rebuilds the ripple texture alone.
 */
#include "vyr/types/water.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/context/geometry_shadow.h"
#include "vyr/gl/colour_target.h"
#include "vyr/gl/state.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/math/plane_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

namespace {

// The converted surface: position and one texture set.
struct WATER_VERTEX {
    float x, y, z;
    // Each runs from 0 to 1 across the extent of the surface.
    float u, v;
};
static_assert(sizeof(WATER_VERTEX) == 20);
constexpr uint32_t kWaterFvf = StoredFvf(VertexFormat::PositionTex);

// Ripple textures are 256 texels a side, 512 from this frequency on.
constexpr float kLargeRippleFrequency = 900.0f;

// A ripple term toward zero. A term that is not finite (a damaged amplitude or frequency) is no
// displacement, and one beyond the int32 range is held at its end: only its low byte counts.
int32_t Truncated(float term) {
    if (!std::isfinite(term)) {
        return 0;
    }
    // Floats just below 2^31 are 128 apart, so the largest int32 has no float of its own: it would
    // round up to 2^31, and casting that back is undefined.
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    return static_cast<int32_t>(std::clamp(term, -kLimit, kLimit));
}

// The low byte of a sum of terms, offset so that 128 means no displacement.
uint8_t RippleByte(int32_t a, int32_t b, int32_t c) {
    // The sum is unsigned so that large terms wrap instead of overflowing. At amplitude 32 the
    // terms reach at most 32, 16 and 8, which keeps the byte between 72 and 184.
    const uint32_t sum =
        static_cast<uint32_t>(a) + static_cast<uint32_t>(b) + static_cast<uint32_t>(c) + 128u;
    return static_cast<uint8_t>(sum & 0xFFu);
}

// The largest side the device gives a colour target and its renderbuffer.
int32_t DeviceTargetLimit() {
    int32_t limit = CVYRWater::kMaxTargetSide;
    for (const GLenum query : {GL_MAX_TEXTURE_SIZE, GL_MAX_RENDERBUFFER_SIZE}) {
        GLint side = 0;
        glGetIntegerv(query, &side);
        // A query that yields nothing leaves side at 0 and must not pull the limit down to it.
        if (side > 0) {
            limit = std::min<int32_t>(limit, side);
        }
    }
    return limit;
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

CVYRWater::CVYRWater() {
    SetInitValue();
}

CVYRWater::CVYRWater(const void* vertices, unsigned vertexCount, uint32_t fvf,
                     const unsigned* indices, unsigned indexCount)
    : CVYRShape(vertices, vertexCount, fvf, indices, indexCount) {
    // Runs after the mesh constructor, so the water's flags replace those the mesh part has set.
    SetInitValue();
    FinishConstruction(true);
}

CVYRWater::CVYRWater(CVYRShape* source) {
    SetInitValue();
    if (source != nullptr) {
        // The qualified call copies the mesh part alone, whatever class the source really is. It
        // follows SetInitValue, so the copied values win over the defaults.
        source->CVYRShape::CloneData(this, true);
        // The copy took the source's blend switch; a water is always blended.
        m_bBlend = true;
    }
    FinishConstruction(false);
}

CVYRWater::~CVYRWater() {
    CVYRWater::InvalidateDeviceObjects();
}

void CVYRWater::SetInitValue() {
    m_NodeType = NodeType::Water;
    m_bLeaf = true;
    m_bHasTexture = false;
    m_bBillboard = false;
    m_bBlend = true;
    m_bLightMap = false;

    m_bWaterFlag = 0;
    m_fAmplitude = 32.0f;
    m_fFrequency = 400.0f;
    m_WaveCenter = D3DXVECTOR2(0.75f, 0.75f);
    m_bReflection = true;
    m_bRefraction = true;
    m_AboveWaterObjs.clear();
    m_UnderWaterObjs.clear();
    m_TexWidth = 256;
    m_TexHeight = 256;
    // The top byte is the blend alpha, here 128 of 255, or about half.
    m_WaterColor = 0x80FFFFFF;
    m_TargetClearColor = 0xFF505050;
}

// Shared end of the constructors that take a surface. The steps depend on each other: the unit is
// fetched, FillBumpTexCoord rewrites it, and the plane is then read from the rewritten unit. A
// missing unit disables the water, and reportMissingUnit only decides whether that is logged.
void CVYRWater::FinishConstruction(bool reportMissingUnit) {
    GEOMETRY_UNIT unit;
    if (!m_bGeomRegistered || !GetGeomUnit(unit)) {
        if (reportMissingUnit) {
            VYR_OutputErrMsg(
                "VYR ErrMsg: CVYRWater->CVYRWater() => Constructor Error!!(Serious "
                "ERROR)\n");
        }
        m_bDisabled = true;
        return;
    }
    if (!FillBumpTexCoord(unit)) {
        return;
    }
    // The plane of the first triangle, corners taken first, third, second: the side its winding
    // faces.
    const ShadowData shadow(unit);
    int32_t corners[3];
    // Without a readable first triangle the plane keeps its earlier value. For corners (0,0,0),
    // (1,0,0) and (0,1,0) in index order, the normal comes out as (0,0,-1).
    if (shadow.TriangleCount() > 0 && shadow.Corners(0, corners)) {
        const D3DXVECTOR3 a = shadow.Position(corners[0]);
        const D3DXVECTOR3 b = shadow.Position(corners[2]);
        const D3DXVECTOR3 c = shadow.Position(corners[1]);
        D3DXPlaneFromPoints(&m_WaterPlane, &a, &b, &c);
        // With a normal of unit length, putting a point into the plane equation gives its true
        // distance.
        D3DXPlaneNormalize(&m_WaterPlane, &m_WaterPlane);
    }
    Init();
    m_bGeomRegistered = true;
}

// ---- GL objects ------------------------------------------------------------------------------

bool CVYRWater::RestoreDeviceObjects() {
    CVYRNode::RestoreDeviceObjects();
    // The result is not passed on: this answers true even when the GL objects could not be made.
    CreateGLResources();
    return true;
}

bool CVYRWater::CreateGLResources() {
    GLint savedTexture = 0;
    GLint savedRenderbuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &savedRenderbuffer);
    // Runs on both ways out, including the early return when the ripple texture fails, so the
    // caller's texture and renderbuffer bindings come back.
    const ScopeExit restore([&] {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(savedRenderbuffer));
    });

    m_BumpTex.Reset();
    m_RefractionTex.Reset();
    m_ReflectionTex.Reset();
    m_DepthStencilRB.Reset();
    m_FrameBuffer.Reset();
    // Stays false unless the framebuffer test at the end succeeds, so an early return also leaves
    // the targets marked unusable.
    m_bTargetUsable = false;

    // Sides come from files: each is brought into what the device can allocate.
    const int32_t limit = DeviceTargetLimit();
    // A side of 0 or less becomes 1, and 5000 under a limit of 4096 becomes 4096. The requested
    // m_TexWidth and m_TexHeight are left alone; from here on the GL objects use m_TargetSize.
    m_TargetSize = {std::clamp(m_TexWidth, 1, limit), std::clamp(m_TexHeight, 1, limit)};
    if (m_TargetSize[0] != m_TexWidth || m_TargetSize[1] != m_TexHeight) {
        VYR_LOG_ERR("Water %u: targets of %d x %d texels are made %d x %d", GetID(), m_TexWidth,
                    m_TexHeight, m_TargetSize[0], m_TargetSize[1]);
    }

    m_FrameBuffer = gl::Framebuffer::Create();
    m_ReflectionTex = gl::CreateColourTarget(m_TargetSize[0], m_TargetSize[1]);
    m_RefractionTex = gl::CreateColourTarget(m_TargetSize[0], m_TargetSize[1]);

    m_BumpTex.Reset(CreateSurafceBumpMap());
    if (!m_BumpTex) {
        VYR_CHECK_GL_ERROR();
        return false;
    }
    m_DepthStencilRB = gl::Renderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthStencilRB.Get());
    // Same size as the colour targets, because OpenGL ES 2.0 demands equal dimensions of all
    // attachments of a complete framebuffer.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, m_TargetSize[0],
                          m_TargetSize[1]);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    // Tried once here, so that a device that cannot render into the targets draws the surface
    // in its tint instead of failing every frame.
    {
        const gl::ScopedFramebuffer bound(m_FrameBuffer.Get());
        // Only the reflection texture is tried. The refraction texture comes from the same call
        // with the same size, so one test stands for both.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               m_ReflectionTex.Get(), 0);
        // The one renderbuffer holds depth and stencil packed together and is attached twice,
        // since OpenGL ES 2.0 has no combined attachment point.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  m_DepthStencilRB.Get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m_DepthStencilRB.Get());
        m_bTargetUsable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    VYR_CHECK_GL_ERROR();
    if (!m_bTargetUsable) {
        VYR_LOG_ERR("Water %u: its targets can't be rendered into", GetID());
    }
    return true;
}

// Resets the water's five GL handles and then lets the mesh part do its share. A new handle has to
// be added here, in AbandonGLObjects, in ReleaseGLObjects and at the top of CreateGLResources.
bool CVYRWater::InvalidateDeviceObjects() {
    m_BumpTex.Reset();
    m_RefractionTex.Reset();
    m_ReflectionTex.Reset();
    m_DepthStencilRB.Reset();
    m_FrameBuffer.Reset();
    return CVYRShape::InvalidateDeviceObjects();
}

// Goes through the same handles as ReleaseGLObjects, but with Abandon in place of Reset.
void CVYRWater::AbandonGLObjects() {
    CVYRShape::AbandonGLObjects();
    m_BumpTex.Abandon();
    m_RefractionTex.Abandon();
    m_ReflectionTex.Abandon();
    m_DepthStencilRB.Abandon();
    m_FrameBuffer.Abandon();
}

void CVYRWater::ReleaseGLObjects() {
    CVYRShape::ReleaseGLObjects();
    m_BumpTex.Reset();
    m_RefractionTex.Reset();
    m_ReflectionTex.Reset();
    m_DepthStencilRB.Reset();
    m_FrameBuffer.Reset();
}

// ---- Surface conversion ----------------------------------------------------------------------

bool CVYRWater::FillBumpTexCoord(GEOMETRY_UNIT& unit) {
    const auto count = static_cast<size_t>(std::max(unit.VtxCount, 0));
    const auto stride = static_cast<size_t>(std::max(unit.Stride, 0));
    // Negative counts have become 0 above and fail here. The stride must hold at least three
    // floats, as the position is read from the first 12 bytes of each vertex.
    if (count < 3 || stride < 3 * sizeof(float) || unit.Vertices.size() < count * stride) {
        VYR_LOG_ERR("Water %u: a surface needs three vertices", GetID());
        return false;
    }
    const auto position = [&unit, stride](size_t i) {
        D3DXVECTOR3 p;
        std::memcpy(&p, unit.Vertices.data() + i * stride, sizeof p);
        return p;
    };
    // The frame of the first three vertices; its origin stays at the space's origin.
    const D3DXVECTOR3 p0 = position(0);
    D3DXVECTOR3 a = position(1) - p0;
    D3DXVECTOR3 b = position(2) - p0;
    D3DXVec3Normalize(&a, &a);
    D3DXVec3Normalize(&b, &b);
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &a, &b);
    D3DXVec3Normalize(&n, &n);
    D3DXVECTOR3 y;
    // The second edge need not be at right angles to the first, so the second axis is built from
    // the normal and a. Edges along x and z give a = (1,0,0), n = (0,-1,0) and y = (0,0,1).
    D3DXVec3Cross(&y, &n, &a);
    D3DXVec3Normalize(&y, &y);

    SharedArray<uint8_t> bytes = SharedArray<uint8_t>::Allocate(count * sizeof(WATER_VERTEX));
    if (bytes.empty()) {
        return false;
    }
    std::vector<D3DXVECTOR2> planar(count);
    // The limits start reversed, so the first vertex replaces both.
    float minS = std::numeric_limits<float>::max();
    float minT = minS;
    float maxS = std::numeric_limits<float>::lowest();
    float maxT = maxS;
    for (size_t i = 0; i < count; ++i) {
        const D3DXVECTOR3 p = position(i);
        planar[i] = D3DXVECTOR2(D3DXVec3Dot(&p, &a), D3DXVec3Dot(&p, &y));
        minS = std::min(minS, planar[i].x);
        maxS = std::max(maxS, planar[i].x);
        minT = std::min(minT, planar[i].y);
        maxT = std::max(maxT, planar[i].y);
    }
    // A surface without extent along an axis (or without a frame) takes 0 there.
    const float spanS = maxS - minS;
    const float spanT = maxT - minT;
    for (size_t i = 0; i < count; ++i) {
        const D3DXVECTOR3 p = position(i);
        // If the first axis spans 2 to 6, a vertex at 5 gets u = (5 - 2) / 4 = 0.75.
        const WATER_VERTEX vertex{p.x, p.y, p.z, spanS > 0.0f ? (planar[i].x - minS) / spanS : 0.0f,
                                  spanT > 0.0f ? (planar[i].y - minT) / spanT : 0.0f};
        std::memcpy(bytes.data() + i * sizeof vertex, &vertex, sizeof vertex);
    }

    // The old bytes can go only now: position reads them with the old stride and must not be
    // called after this.
    unit.Vertices = std::move(bytes);
    unit.Stride = sizeof(WATER_VERTEX);
    unit.FVF = kWaterFvf;
    unit.VBDesc.FVF = kWaterFvf;
    unit.VBDesc.Size = static_cast<uint32_t>(count * sizeof(WATER_VERTEX));

    const bool vertexArrays = gpVYR != nullptr && gpVYR->m_bSupportVAO;
    // The old GL objects describe the old layout. Exchanging the names for 0 keeps the unit from
    // holding on to deleted objects.
    gl::VertexArray(std::exchange(unit.VAO, 0u)).Reset();
    gl::Buffer(std::exchange(unit.VBO, 0u)).Reset();
    gl::VertexArray vertexArray;
    if (vertexArrays) {
        vertexArray = gl::VertexArray::Create();
    }
    gl::Buffer buffer = gl::Buffer::Create();
    {
        const gl::ScopedVertexArray boundArray(vertexArray.Get());
        const gl::ScopedBuffer boundBuffer(GL_ARRAY_BUFFER, buffer.Get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unit.VBDesc.Size),
                     unit.Vertices.data(), GL_STATIC_DRAW);
        // A vertex array records the attribute pointers along with the buffer bound at that
        // moment, so the buffer is bound first. Without a vertex array the pointers would be
        // global state, so they are not set here.
        if (vertexArray) {
            VYR_SetGLVertexAttrib(kWaterFvf);
        }
    }
    VYR_CHECK_GL_ERROR();
    // Release hands the names to the unit; otherwise the local handles would delete them on
    // return.
    unit.VAO = vertexArray.Release();
    unit.VBO = buffer.Release();

    // The unit is the caller's own copy, so the new layout takes effect only once it is stored
    // back.
    if (!SetGeomUnit(unit)) {
        std::printf(
            "VYR ErrMsg: CVYRWater->FillBumpTexCoord() => Modify geometry unit failed!!(Serious "
            "ERROR)\n");
        m_bDisabled = true;
        return false;
    }
    return true;
}

// ---- Ripple texture ----------------------------------------------------------------------------

RIPPLE_TEXELS VYR_MakeRippleTexels(float amplitude, float frequency, D3DXVECTOR2 center) {
    RIPPLE_TEXELS ripple;
    // A frequency that is not a number fails the comparison and gets 512. Both sides are powers of
    // two, which OpenGL ES 2.0 requires for mipmaps and repeat wrapping.
    const int n = frequency < kLargeRippleFrequency ? 256 : 512;
    ripple.side = n;
    const float f2 = frequency / 2.0f;
    const auto f3 = static_cast<float>(static_cast<double>(f2) * 0.9);
    const auto side = static_cast<float>(n);
    ripple.texels.resize(static_cast<size_t>(n) * static_cast<size_t>(n) * 2);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const float fx = static_cast<float>(column) / side - center.x;
            const float fy = static_cast<float>(row) / side - center.y;
            const float r = std::sqrt(fx * fx + fy * fy);
            // The rings die away quickly: at r = 0.5 the factor is about 0.08. The two straight
            // waves do not fade.
            const float fade = std::exp(-5.0f * r);
            const float wave = frequency * r;
            const float diagonal = (fx + fy) * f2;
            const float slant = (0.85f * fx - fy) * f3;
            const size_t at =
                (static_cast<size_t>(row) * static_cast<size_t>(n) + static_cast<size_t>(column)) *
                2;
            ripple.texels[at] = RippleByte(Truncated(amplitude * std::cos(wave) * fade),
                                           Truncated(amplitude / 2.0f * std::cos(diagonal)),
                                           Truncated(amplitude / 4.0f * std::cos(slant)));
            ripple.texels[at + 1] = RippleByte(Truncated(amplitude * std::sin(wave) * fade),
                                               Truncated(amplitude / 2.0f * std::sin(diagonal)),
                                               Truncated(amplitude / 4.0f * std::sin(slant)));
        }
    }
    return ripple;
}

// Returns a texture name that the caller owns, or 0 if none could be made. It leaves the new
// texture bound, so both callers save the binding beforehand and restore it afterwards.
GLuint CVYRWater::CreateSurafceBumpMap() const {
    const RIPPLE_TEXELS ripple = VYR_MakeRippleTexels(m_fAmplitude, m_fFrequency, m_WaveCenter);
    const GLsizei n = ripple.side;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) {
        return 0;
    }
    const gl::ScopedPixelStore alignment(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // This filter samples mipmap levels, so the texture is incomplete until glGenerateMipmap below
    // has run.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The two bytes of a texel arrive in shaders as luminance (r, g and b) and alpha.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, n, n, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, ripple.texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    VYR_CHECK_GL_ERROR();
    return texture;
}

bool CVYRWater::SetWaveValue(float amplitude, float frequency, D3DXVECTOR2 center) {
    m_fAmplitude = amplitude;
    m_fFrequency = frequency;
    m_WaveCenter = center;
    GLint savedTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    // The wave values are already stored at this point and stay so even if the texture can't be
    // made; the result tells only about the texture.
    m_BumpTex.Reset(CreateSurafceBumpMap());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
    return static_cast<bool>(m_BumpTex);
}

void CVYRWater::SetBlendFactor(uint8_t alpha) {
    // Replaces the top byte and keeps the colour: 0x40 turns 0x80FFFFFF into 0x40FFFFFF.
    m_WaterColor = (m_WaterColor & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
}

void CVYRWater::GetBlendFactor(uint8_t& alpha) const {
    alpha = static_cast<uint8_t>(m_WaterColor >> 24);
}

}  // namespace vyr
