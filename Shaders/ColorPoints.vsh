#version 100
// Point clouds with a colour per point.
#include "points.glsl"
uniform mat4 u_mvpMatrix;
attribute vec4 position;
attribute vec4 color;  // the stored 0xAARRGGBB word, read as bytes: blue first
varying vec3 v_Colour;

void main() {
    gl_Position = u_mvpMatrix * position;
    gl_PointSize = kPointSize;
    v_Colour = color.bgr;
}
