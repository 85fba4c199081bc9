#pragma once

#include <string>
#include <vector>

namespace eng {

class Ref;

// Holds one reference for each object added; clear() releases them all. The director clears
// the current pool at the end of every frame.
class AutoreleasePool {
  public:
    explicit AutoreleasePool(const std::string& name = "");
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }
    const std::string& getName() const { return _name; }

  private:
    std::vector<Ref*> _objects;
    std::string _name;
};

// A stack of pools: objects go to the innermost one. A pool made by push() is released by pop().
class PoolManager {
  public:
    static PoolManager* getInstance();

    AutoreleasePool* getCurrentPool() const;
    AutoreleasePool* push(const std::string& name = "");
    void pop();  // the bottom pool stays
    size_t depth() const { return _pools.size(); }

  private:
    PoolManager();
    ~PoolManager();
    std::vector<AutoreleasePool*> _pools;
};

}  // namespace eng
