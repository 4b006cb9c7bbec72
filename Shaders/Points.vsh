#version 100
// Point clouds of bare positions, in one colour.
#include "points.glsl"
uniform mat4 u_mvpMatrix;
attribute vec4 position;

void main() {
    gl_Position = u_mvpMatrix * position;
    gl_PointSize = kPointSize;
}
