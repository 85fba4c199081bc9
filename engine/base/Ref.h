#pragma once

namespace eng {

// Intrusive reference count. An object starts with one reference owned by its creator;
// release() deletes it when the count reaches zero. autorelease() hands that reference to the
// current pool, which releases it at the end of the frame unless someone retained it.
class Ref {
  public:
    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const;
    virtual ~Ref();

  protected:
    Ref();

  private:
    unsigned int _referenceCount = 1;
};

// Sets a retained pointer member: retains the new value before releasing the old one, so
// assigning an object to itself is safe.
template <typename T>
void setRetained(T*& member, T* value) {
    if (member == value) return;
    if (value) value->retain();
    if (member) member->release();
    member = value;
}

// The create() pattern: init() and autorelease, or delete and nullptr when allocation or init()
// fails. Used as `return initAndAutorelease(new (std::nothrow) Sprite());`.
template <typename T>
T* initAndAutorelease(T* object) {
    if (object && object->init()) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace eng
