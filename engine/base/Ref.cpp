/*
 * Reference counting in which the last release() deletes the object; autorelease() leaves the
 * count alone and defers one release to the current pool.
 */
#include "base/Ref.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"

namespace eng {

Ref::Ref() = default;

Ref::~Ref() = default;

void Ref::retain() {
    ++_referenceCount;
}

void Ref::release() {
    // Without this return the unsigned count would wrap around.
    if (_referenceCount == 0) {
        log("Ref::release: object %p released with no reference left", static_cast<void*>(this));
        return;
    }
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

unsigned int Ref::getReferenceCount() const {
    return _referenceCount;
}

}  // namespace eng
