#pragma once

#include "scene/Node.h"

namespace eng {

// The root of a screen. Fills the visible size; its position places its corner.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

  protected:
    Scene();
};

}  // namespace eng
