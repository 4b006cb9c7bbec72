#version 100
// A water surface: its targets seen through moving ripples.
uniform mat4 u_mvpMatrix;
uniform mat4 matObjToTex;
attribute vec4 position;
attribute vec2 texcoord0;
varying vec2 v_BumpCoord;
varying vec3 v_TargetCoord;  // projective (s, t, q) into the reflection or refraction target

void main() {
    gl_Position = u_mvpMatrix * position;
    v_BumpCoord = texcoord0;
    vec4 target = matObjToTex * position;
    v_TargetCoord = target.xyw;
}
