#pragma once

// SOUND_DESC, SOUND_FILE and SOUND_OBJ: the sounds of animation keys and of the scene, with the
// pool that holds their files.
#include "vyr/context/sound_pool.h"
