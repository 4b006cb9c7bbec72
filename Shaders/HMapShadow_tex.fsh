#version 100
// A textured shadow caster flattened into its shadow texture: its texture's alpha cuts the shadow.
#include "precision.glsl"
uniform vec4 ShadowColor;
uniform sampler2D base_tex;
varying vec2 v_TexCoord;

void main() {
    gl_FragColor = vec4(ShadowColor.rgb, ShadowColor.a * texture2D(base_tex, v_TexCoord).a);
}
