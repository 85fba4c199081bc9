#pragma once
// The modal loading spinner, at most one per scene (tag 2442, z 1001): four dots turning on a
// rotor inside a clipper whose window opens and closes, over a listener that claims every touch
// so nothing beneath can be touched while it shows.
#include "scene/Node.h"

class ClippedRectangle;

class LoadingIcon : public eng::Node {
  public:
    static constexpr int kTag = 2442;
    static constexpr int kZOrder = 1001;
    static constexpr int kTagClipper = 1;
    static constexpr int kTagRotor = 8;
    static constexpr float kSize = 200.0f;
    static constexpr float kTurnSeconds = 1.5f;

    static LoadingIcon* create();
    bool init() override;

    void startAnimation();
    void stopAnimation();
    void hideBG() {}

    ClippedRectangle* getClipper() const { return _clipper; }
    eng::Node* getRotor() const { return _rotor; }

  protected:
    LoadingIcon() = default;

    ClippedRectangle* _clipper = nullptr;
    eng::Node* _rotor = nullptr;
};

// Replaces the current scene's spinner with a new one, removed after seconds when seconds > 0.
// Null when there is no current scene.
LoadingIcon* util_showLoadingIcon(float seconds);
// Removes the current scene's spinner, if any.
void util_clearLoadingIcon();
