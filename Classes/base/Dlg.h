#pragma once
// The base of every dialog. However a dialog leaves its parent (a close button, a touch beside
// it, the back key, a timed action), it also leaves the dialog stack.
#include "scene/Node.h"

class Dlg : public eng::Node {
  public:
    static Dlg* create();

    void removeFromParent() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    // A parent that removes the dialog itself (removeChild, removeAllChildren) bypasses the two
    // above; leaving the running tree takes it off the stack all the same.
    void onExit() override;

  protected:
    Dlg() = default;
};
