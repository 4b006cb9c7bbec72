#version 100
// Point clouds with a colour per point; opaque whatever the stored alpha byte says.
#include "precision.glsl"
varying vec3 v_Colour;

void main() {
    gl_FragColor = vec4(v_Colour, 1.0);
}
