#version 100
// Meshes without textures, lit per vertex; also bakes light maps.
#include "mesh_fragment.glsl"
