#version 100
// Light-mapped meshes without a base texture.
#define LIGHT_MAP
#include "mesh_fragment.glsl"
