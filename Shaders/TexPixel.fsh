#version 100
// A texture drawn onto a quad given in clip space, unchanged.
#include "precision.glsl"
uniform sampler2D base_tex;
varying vec2 v_TexCoord;

void main() {
    gl_FragColor = texture2D(base_tex, v_TexCoord);
}
