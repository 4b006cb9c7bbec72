// One colour, set by the caller: FactorColor.
#include "precision.glsl"
uniform vec4 FactorColor;

void main() {
    gl_FragColor = FactorColor;
}
