#version 100
// Light-mapped meshes with a base texture.
#define BASE_TEXTURE
#define LIGHT_MAP
#include "mesh_vertex.glsl"
