#pragma once

namespace eng {

// The create() pattern with an initialiser of the caller's choice: `init(object)` on the new
// object, then autorelease; or delete and nullptr when allocation or init fails.
//   return createWith(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(f); });
template <typename T, typename Init>
T* createWith(T* object, Init init) {
    if (object && init(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace eng
