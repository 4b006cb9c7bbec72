#version 100
// A shadow texture laid on the grid that follows its ground; alpha fades the grid's edges.
#include "precision.glsl"
uniform sampler2D base_tex;
uniform float u_alphaFactor;  // the shadow's intensity
varying vec2 v_TexCoord;
varying float v_Alpha;

void main() {
    vec4 shadow = texture2D(base_tex, v_TexCoord);
    gl_FragColor = vec4(shadow.rgb, shadow.a * v_Alpha * u_alphaFactor);
}
