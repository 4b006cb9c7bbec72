// Points are two pixels wide, whatever the device's default.
const float kPointSize = 2.0;
