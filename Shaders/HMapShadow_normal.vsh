#version 100
// An untextured shadow caster flattened into its shadow texture.
#include "flat_vertex.glsl"
