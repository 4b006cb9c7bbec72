#version 100
// Point clouds with a colour per point.
#include "points.glsl"
uniform mat4 u_mvpMatrix;
attribute vec4 position;
attribute vec4 color;  // red, green, blue and alpha bytes in memory order
varying vec3 v_Colour;

void main() {
    gl_Position = u_mvpMatrix * position;
    gl_PointSize = kPointSize;
    v_Colour = color.rgb;
}
