#include "vyr/context/texture_unit.h"

#include <utility>

#include "vyr/gl/objects.h"

namespace vyr {

bool VYR_ReleaseTextureData(TEX_UNIT& unit) {
    // The owner deletes the name, and a name of 0 deletes nothing.
    gl::Texture(std::exchange(unit.GLTex, 0u)).Reset();
    return true;
}

}  // namespace vyr
