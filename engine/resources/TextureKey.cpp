/*
 * Keeps the key parts in file-level variables. Zero is a valid part, so a bit mask records which
 * were given: part 2 sets bit 4, and 0xF means all four, in whatever order they came.
 */
#include "resources/TextureKey.h"

#include "base/Log.h"

namespace eng {

namespace {
uint32_t gParts[4] = {0, 0, 0, 0};
unsigned gGiven = 0;  // one bit per part
}  // namespace

bool setTextureKeyPart(int index, uint32_t part) {
    if (index < 0 || index > 3) {
        log("texture key: part index %d is outside 0..3, ignored", index);
        return false;
    }
    gParts[index] = part;
    gGiven |= 1u << index;
    return true;
}

uint32_t getTextureKeyPart(int index) {
    return (index >= 0 && index <= 3) ? gParts[index] : 0;
}

bool hasTextureKey() {
    return gGiven == 0xF;
}

void resetTextureKeyForTest() {
    for (uint32_t& p : gParts) p = 0;
    gGiven = 0;
}

}  // namespace eng
