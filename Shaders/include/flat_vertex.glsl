// Positions only, for the programs that draw in one colour.
uniform mat4 u_mvpMatrix;
attribute vec4 position;

void main() {
    gl_Position = u_mvpMatrix * position;
}
