// What every mesh program hands from its vertex to its fragment stage besides its colour.
varying vec2 v_EnvCoord;      // sphere-map coordinates of the environment map
varying vec3 v_ReflectCoord;  // projective (s, t, q) into the mirror image
varying float v_ClipDistance; // signed distance to the clip plane, in object units
