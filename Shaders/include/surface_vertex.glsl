// Vertex half of what all mesh programs share: the environment and reflection lookups and the
// distance to the user clip plane. Needs surface_varyings.glsl.

uniform mat4 u_mvpMatrix;
uniform mat4 matObjToView;
uniform mat4 matObjToTex;
uniform vec4 u_clipPlane;  // object space, normalised

attribute vec4 position;

// Sphere-map coordinates of the reflection of the eye ray, in view space. The view matrix
// carries the z flip: the eye looks along +z, so a ray reflected straight back (-z) takes the
// centre of the map and one reflected straight on, away from the eye, its rim. The first row
// of a picture is v = 0: what lies above is reflected from its upper half.
vec2 SphereMapCoord(vec3 objectNormal) {
    vec3 eye = normalize((matObjToView * position).xyz);
    vec3 normal = normalize((matObjToView * vec4(objectNormal, 0.0)).xyz);
    vec3 r = reflect(eye, normal);
    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (1.0 - r.z) * (1.0 - r.z));
    return m > 0.0 ? vec2(r.x, -r.y) / m + 0.5 : vec2(0.5);
}

// Sets gl_Position and the shared varyings. The values of the unused lookups are never read:
// the fragment stage looks at them only where its switch is on.
void PassSurface(vec3 objectNormal) {
    gl_Position = u_mvpMatrix * position;
    v_EnvCoord = SphereMapCoord(objectNormal);
    vec4 mirror = matObjToTex * position;
    v_ReflectCoord = mirror.xyw;
    v_ClipDistance = dot(u_clipPlane, vec4(position.xyz, 1.0));
}
