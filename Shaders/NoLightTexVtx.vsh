#version 100
// An unlit textured mesh tinted by FactorColor.
#include "texture_coord.glsl"
uniform mat4 u_mvpMatrix;
uniform mat4 u_texMatrix;
attribute vec4 position;
attribute vec2 texcoord0;
varying vec2 v_TexCoord;

void main() {
    gl_Position = u_mvpMatrix * position;
    v_TexCoord = TransformTexCoord(u_texMatrix, texcoord0);
}
