#include "base/AutoreleasePool.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Ref.h"

namespace eng {

AutoreleasePool::AutoreleasePool(const std::string& name) : _name(name) {}

AutoreleasePool::~AutoreleasePool() {
    clear();
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) _objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Releasing may run destructors that autorelease new objects; those land in a fresh list
    // and are released in the next round, so nothing is lost or released twice.
    while (!_objects.empty()) {
        std::vector<Ref*> releasing;
        releasing.swap(_objects);
        for (Ref* object : releasing) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

PoolManager* PoolManager::getInstance() {
    static PoolManager instance;
    return &instance;
}

PoolManager::PoolManager() {
    _pools.push_back(new AutoreleasePool("main"));
}

PoolManager::~PoolManager() {
    while (!_pools.empty()) {
        delete _pools.back();
        _pools.pop_back();
    }
}

AutoreleasePool* PoolManager::getCurrentPool() const {
    return _pools.back();
}

AutoreleasePool* PoolManager::push(const std::string& name) {
    _pools.push_back(new AutoreleasePool(name));
    return _pools.back();
}

void PoolManager::pop() {
    if (_pools.size() <= 1) {
        log("PoolManager::pop: the main pool cannot be popped");
        return;
    }
    delete _pools.back();
    _pools.pop_back();
}

}  // namespace eng
