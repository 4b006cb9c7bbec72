// Texture coordinates through a slot's texture matrix. The matrix keeps its 2D translation in its
// third row, so (u, v, 1, 0) picks it up once. The first row of a picture is v = 0.
vec2 TransformTexCoord(mat4 matrix, vec2 coord) {
    return (matrix * vec4(coord, 1.0, 0.0)).xy;
}
