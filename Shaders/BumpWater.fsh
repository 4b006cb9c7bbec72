#version 100
// A water surface: its targets seen through moving ripples.
#include "precision.glsl"
uniform sampler2D bump_map;
uniform sampler2D reflect_map;
uniform vec4 bump_coeff;  // (_11, _21, _12, _22) of the turning ripple matrix
uniform vec4 FactorColor;
uniform bool u_bReflect_map;  // false: no target holds an image, the surface shows its tint
varying vec2 v_BumpCoord;
varying vec3 v_TargetCoord;

// The ripple matrix is scaled for deltas in byte units: 1/512 turns its 15.36 into the margin.
const float kByteScale = 1.0 / 512.0;
// The lookup keeps this margin inside each side of the targets, so ripples never show their edge.
const float kTargetMargin = 0.03;
const float kTintRipple = 0.2;

void main() {
    // Luminance carries the first displacement, alpha the second.
    vec2 delta = texture2D(bump_map, v_BumpCoord).ra * 2.0 - 1.0;
    vec2 ripple = vec2(dot(bump_coeff.xy, delta), dot(bump_coeff.zw, delta)) * kByteScale;
    ripple = clamp(ripple, -kTargetMargin, kTargetMargin);
    if (!u_bReflect_map) {
        // The tint, lightened and darkened by the turning ripples, by a fifth at most.
        float shade = 1.0 + kTintRipple * clamp((ripple.x + ripple.y) / kTargetMargin, -1.0, 1.0);
        gl_FragColor = vec4(FactorColor.rgb * shade, FactorColor.a);
        return;
    }
    vec3 image = texture2D(reflect_map, v_TargetCoord.xy / v_TargetCoord.z + ripple).rgb;
    gl_FragColor = vec4(image, FactorColor.a);
}
