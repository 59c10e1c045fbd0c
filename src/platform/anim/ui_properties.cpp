// Properties of UI widgets and renderer materials (rect position and size, colours). They are
// registered here once the UI and render modules provide the components they live on.
#include "platform/anim/property.h"

namespace engine {

void RegisterUiAnimProperties() {}

}  // namespace engine
