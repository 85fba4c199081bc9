#include "resources/ResourceScale.h"

namespace eng {

float ResourceScale::contentScaleFactor() {
    return 1.0f;
}

}  // namespace eng
