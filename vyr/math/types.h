#pragma once

// The ten float records of the engine's math.
#include "vyr/math/color_types.h"
#include "vyr/math/matrix_types.h"
#include "vyr/math/plane_type.h"
#include "vyr/math/quaternion_type.h"
#include "vyr/math/vector_types.h"
