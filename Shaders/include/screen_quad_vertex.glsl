// A quad whose positions are given in normalised device coordinates.
attribute vec4 position;
attribute vec2 texcoord0;
varying vec2 v_TexCoord;

void main() {
    gl_Position = vec4(position.xyz, 1.0);
    v_TexCoord = texcoord0;
}
