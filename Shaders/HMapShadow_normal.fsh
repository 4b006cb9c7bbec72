#version 100
// An untextured shadow caster flattened into its shadow texture.
#include "precision.glsl"
uniform vec4 ShadowColor;

void main() {
    gl_FragColor = ShadowColor;
}
