#pragma once

// The whole float math: types, matrix, vector, plane, quaternion and colour functions.
#include "vyr/math/color_functions.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"
#include "vyr/math/quaternion_functions.h"
#include "vyr/math/types.h"
#include "vyr/math/vector_functions.h"
