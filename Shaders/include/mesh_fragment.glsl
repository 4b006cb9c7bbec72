// The fragment stage of the five mesh programs; the switches are those of mesh_vertex.glsl.

#include "precision.glsl"
#include "surface_varyings.glsl"
#include "surface_fragment.glsl"

#ifdef BASE_TEXTURE
uniform sampler2D base_tex;
varying vec2 v_TexCoord;
#endif

#ifdef LIGHT_MAP
uniform sampler2D lightmap;
varying vec2 v_LightMapCoord;
// Light maps are baked at 1 / 1.2 of their brightness, which leaves room above white.
const float kLightMapScale = 1.2;
#endif

#ifdef BUMP_MAP
uniform bool u_bBase_tex;
uniform sampler2D bump_map;
varying vec2 v_BumpCoord;
varying vec3 v_WorldTangent;
#endif

#if defined(PER_PIXEL)
#include "lighting.glsl"
varying vec3 v_WorldPos;
varying vec3 v_WorldNormal;
#ifndef BUMP_MAP
uniform bool u_bLightEffect;
uniform vec4 u_ShapeDiffuse;
#endif
#elif !defined(LIGHT_MAP)
varying vec3 v_Colour;
#endif

#ifdef BUMP_MAP
// The bump map's normal, from tangent space into world space.
vec3 BumpedNormal() {
    vec3 n = SafeNormalize(v_WorldNormal, vec3(0.0, 0.0, 1.0));
    // Without a tangent attribute any direction across the surface will do.
    vec3 across = abs(n.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 t = SafeNormalize(v_WorldTangent - n * dot(n, v_WorldTangent), normalize(cross(n, across)));
    vec3 b = cross(n, t);
    vec3 bump = texture2D(bump_map, v_BumpCoord).xyz * 2.0 - 1.0;
    return SafeNormalize(t * bump.x + b * bump.y + n * bump.z, n);
}
#endif

vec3 SurfaceColour() {
#if defined(LIGHT_MAP)
    return min(texture2D(lightmap, v_LightMapCoord).rgb * kLightMapScale, 1.0);
#elif defined(BUMP_MAP)
    return LitColour(v_WorldPos, BumpedNormal());
#elif defined(PER_PIXEL)
    if (!u_bLightEffect) return u_ShapeDiffuse.rgb;
    return LitColour(v_WorldPos, SafeNormalize(v_WorldNormal, vec3(0.0)));
#else
    return v_Colour;
#endif
}

void main() {
    ClipToPlane();
    vec4 colour = vec4(SurfaceColour(), f_Alpha);
#if defined(BUMP_MAP)
    if (u_bBase_tex) colour *= texture2D(base_tex, v_TexCoord);
#elif defined(BASE_TEXTURE)
    colour *= texture2D(base_tex, v_TexCoord);
#endif
    colour.rgb = AddEnvironmentAndReflection(colour.rgb);
    gl_FragColor = colour;
}
