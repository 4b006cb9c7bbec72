#version 100
// A shadow texture laid on the grid that follows its ground; alpha fades the grid's edges.
uniform mat4 u_mvpMatrix;
attribute vec4 position;
attribute float alpha;
attribute vec2 texcoord0;
varying vec2 v_TexCoord;
varying float v_Alpha;

void main() {
    gl_Position = u_mvpMatrix * position;
    v_TexCoord = texcoord0;
    v_Alpha = alpha;
}
