#version 100
// Point clouds of bare positions, in one colour; always opaque.
#include "precision.glsl"
uniform vec4 FactorColor;

void main() {
    gl_FragColor = vec4(FactorColor.rgb, 1.0);
}
