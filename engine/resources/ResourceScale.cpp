/*
 * Replaces a director scale that is zero, negative or NaN with 1.
 */
#include "resources/ResourceScale.h"

#include "scene/Director.h"

namespace eng {

float ResourceScale::contentScaleFactor() {
    float scale = Director::getInstance()->getContentScaleFactor();
    return scale > 0.0f ? scale : 1.0f;
}

}  // namespace eng
