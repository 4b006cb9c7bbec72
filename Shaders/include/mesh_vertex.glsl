// The vertex stage of the five mesh programs, chosen by these switches:
//   BASE_TEXTURE  a base texture through u_texMatrix
//   PER_PIXEL     lighting in the fragment stage (else per vertex)
//   LIGHT_MAP     a baked light map in place of the lights
//   BUMP_MAP      a tangent-space bump map through u_bumpMatrix (implies PER_PIXEL)

#include "surface_varyings.glsl"
#include "surface_vertex.glsl"
#include "texture_coord.glsl"

attribute vec3 normal;

#ifdef BASE_TEXTURE
attribute vec2 texcoord0;
uniform mat4 u_texMatrix;
varying vec2 v_TexCoord;
#endif

#ifdef LIGHT_MAP
attribute vec2 lmp_coord;
varying vec2 v_LightMapCoord;
#else
uniform mat4 matObjToWorld;
uniform mat4 u_matNormalToWorld;
#endif

#ifdef BUMP_MAP
attribute vec3 tangent;
uniform mat4 u_bumpMatrix;
varying vec2 v_BumpCoord;
varying vec3 v_WorldTangent;
#endif

#if defined(PER_PIXEL)
varying vec3 v_WorldPos;
varying vec3 v_WorldNormal;
#elif !defined(LIGHT_MAP)
#include "lighting.glsl"
uniform bool u_bLightEffect;
uniform vec4 u_ShapeDiffuse;
varying vec3 v_Colour;
#endif

void main() {
    PassSurface(normal);
#ifdef BASE_TEXTURE
    v_TexCoord = TransformTexCoord(u_texMatrix, texcoord0);
#endif
#ifdef LIGHT_MAP
    v_LightMapCoord = lmp_coord;
#endif
#ifdef BUMP_MAP
    v_BumpCoord = TransformTexCoord(u_bumpMatrix, texcoord0);
    v_WorldTangent = (matObjToWorld * vec4(tangent, 0.0)).xyz;
#endif
#if defined(PER_PIXEL)
    v_WorldPos = (matObjToWorld * position).xyz;
    v_WorldNormal = (u_matNormalToWorld * vec4(normal, 0.0)).xyz;
#elif !defined(LIGHT_MAP)
    if (u_bLightEffect) {
        vec3 worldNormal = (u_matNormalToWorld * vec4(normal, 0.0)).xyz;
        v_Colour = LitColour((matObjToWorld * position).xyz, SafeNormalize(worldNormal, vec3(0.0)));
    } else {
        v_Colour = u_ShapeDiffuse.rgb;
    }
#endif
}
