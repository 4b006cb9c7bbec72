#version 100
// Blends a water's refraction image, tinted by the water colour, into its reflection target.
#include "precision.glsl"
uniform sampler2D base_tex;
uniform vec4 FactorColor;
varying vec2 v_TexCoord;

void main() {
    gl_FragColor = texture2D(base_tex, v_TexCoord) * FactorColor;
}
