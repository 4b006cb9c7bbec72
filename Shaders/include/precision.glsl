// Positions, clip distances and projective coordinates need more than mediump's 16 bits.
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
