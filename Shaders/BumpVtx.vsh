#version 100
// Bump-mapped meshes, with or without a base texture, lit per pixel by up to three lights.
#define BASE_TEXTURE
#define BUMP_MAP
#define PER_PIXEL
#define SPECULAR_MAP
#define MAX_LIGHTS 3
#define NO_CLIP_PLANE
#include "mesh_vertex.glsl"
