#pragma once
// The key that packaged textures are decrypted with, handed to the engine in
// four 32-bit parts during start-up. Nothing headless decodes encrypted
// pictures, so the parts are only kept, for the pixel backend to use later.
// The key is never written to a log.
#include <cstdint>

namespace eng {

// Stores part index (0..3); any other index is refused with a log line.
bool setTextureKeyPart(int index, uint32_t part);
uint32_t getTextureKeyPart(int index);
// True once all four parts have been given.
bool hasTextureKey();
void resetTextureKeyForTest();

}  // namespace eng
