#version 100
// An unlit textured mesh tinted by FactorColor.
#include "precision.glsl"
uniform sampler2D base_tex;
uniform vec4 FactorColor;
varying vec2 v_TexCoord;

void main() {
    gl_FragColor = texture2D(base_tex, v_TexCoord) * FactorColor;
}
