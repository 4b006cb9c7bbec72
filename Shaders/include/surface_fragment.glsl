// Fragment half of what all mesh programs share. Needs surface_varyings.glsl.

uniform bool u_bEnv_map;
uniform sampler2D env_map;
uniform float f_Env_map_factor;
uniform bool u_bReflect_map;
uniform sampler2D reflect_map;
uniform float f_Alpha;

#ifndef NO_CLIP_PLANE
uniform bool u_bEnableClipPlane;

// Keeps only what lies on the positive side of the clip plane.
void ClipToPlane() {
    if (u_bEnableClipPlane && v_ClipDistance < 0.0) discard;
}
#else
void ClipToPlane() {}
#endif

// Mixes in the environment map by its factor and the mirror image by its own alpha.
vec3 AddEnvironmentAndReflection(vec3 colour) {
    if (u_bEnv_map) {
        colour = mix(colour, texture2D(env_map, v_EnvCoord).rgb, f_Env_map_factor);
    }
    if (u_bReflect_map) {
        vec4 mirrored = texture2DProj(reflect_map, v_ReflectCoord);
        colour = mix(colour, mirrored.rgb, mirrored.a);
    }
    return colour;
}
