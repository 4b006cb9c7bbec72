// Lighting in world space, written once for the per-vertex and the per-pixel programs.
// The renderer has already multiplied the light colours by the material's, negated each light's
// direction so that it points toward the light, and stored the spot cone as
// (falloff, -cos(phi / 2), 1 / (cos(theta / 2) - cos(phi / 2))).

#ifndef MAX_LIGHTS
#define MAX_LIGHTS 8
#endif

const int kPointLight = 1;
const int kSpotLight = 2;

uniform int gLightCount;
uniform int gLightType[MAX_LIGHTS];
uniform vec3 gLightPos[MAX_LIGHTS];
uniform vec3 gLightDir[MAX_LIGHTS];
uniform vec3 gLightAttenuation[MAX_LIGHTS];
uniform vec3 gLightSpotFactor[MAX_LIGHTS];
uniform vec4 AmbientColor[MAX_LIGHTS];
uniform vec4 DiffuseColor[MAX_LIGHTS];
uniform vec4 SpecularColor[MAX_LIGHTS];
uniform vec3 CameraPos;
uniform vec4 EmissionColor;
uniform vec4 GlobalAmbientColor;

#ifdef SPECULAR_MAP
// A lookup texture of the material's power: rows hold n.h to that power, columns n.l.
uniform sampler2D specular_map;
float Specular(float nDotL, float nDotH) {
    return texture2D(specular_map, vec2(nDotL, nDotH)).r;
}
#else
uniform float Shininess;
float Specular(float nDotL, float nDotH) {
    // pow(0, 0) is undefined in GLSL; a power of 0 means a constant highlight.
    return Shininess > 0.0 ? pow(nDotH, Shininess) : 1.0;
}
#endif

// A unit vector along v, or the fallback where v has no length (a mesh without normals).
vec3 SafeNormalize(vec3 v, vec3 fallback) {
    float length2 = dot(v, v);
    return length2 > 0.0 ? v * inversesqrt(length2) : fallback;
}

// Attenuation times spot factor of one light at the world position p. toLight gets the unit
// vector from p toward the light. Directional lights have neither.
float LightStrength(int type, vec3 lightPos, vec3 lightDir, vec3 attenuation, vec3 spot,
                    vec3 p, out vec3 toLight) {
    vec3 axis = SafeNormalize(lightDir, vec3(0.0, 0.0, 1.0));
    if (type != kPointLight && type != kSpotLight) {
        toLight = axis;
        return 1.0;
    }
    vec3 offset = lightPos - p;
    float distance = length(offset);
    toLight = distance > 0.0 ? offset / distance : axis;
    float falloff = attenuation.x + distance * (attenuation.y + distance * attenuation.z);
    float strength = falloff > 0.0 ? 1.0 / falloff : 1.0;
    if (type == kSpotLight) {
        // spot.z is infinite when theta equals phi: every point inside the cone gets 1.
        float inside = dot(toLight, axis) + spot.y;
        float cone = inside > 0.0 ? clamp(inside * spot.z, 0.0, 1.0) : 0.0;
        // A falloff of 0 or less makes the cone hard-edged.
        strength *= spot.x > 0.0 ? pow(cone, spot.x) : sign(cone);
    }
    return strength;
}

// Emission, global ambient and the sum over the active lights, clamped to [0, 1].
vec3 LitColour(vec3 p, vec3 n) {
    vec3 toEye = SafeNormalize(CameraPos - p, n);
    vec3 sum = EmissionColor.rgb + GlobalAmbientColor.rgb;
    for (int i = 0; i < MAX_LIGHTS; i++) {
        if (i >= gLightCount) break;
        vec3 toLight;
        float strength = LightStrength(gLightType[i], gLightPos[i], gLightDir[i],
                                       gLightAttenuation[i], gLightSpotFactor[i], p, toLight);
        vec3 colour = AmbientColor[i].rgb;
        float nDotL = dot(n, toLight);
        if (nDotL > 0.0) {
            float nDotH = max(dot(n, SafeNormalize(toLight + toEye, n)), 0.0);
            colour += DiffuseColor[i].rgb * nDotL + SpecularColor[i].rgb * Specular(nDotL, nDotH);
        }
        sum += strength * colour;
    }
    return clamp(sum, 0.0, 1.0);
}
