#pragma once

#include "events/EventKeyboard.h"
#include "scene/Node.h"

namespace eng {

class Event;

// A full-screen container whose position places its corner. Key handlers are called by a
// keyboard listener that the owner installs on the layer (scene-graph priority).
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;

    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
    // The back key arrives here as EventKeyboard::KeyCode::KEY_BACK.
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);

  protected:
    Layer();
};

}  // namespace eng
