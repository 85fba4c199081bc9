#pragma once
// The modal loading spinner, at most one per scene (tag 2442, z 1001).
//
// The least the purchase check needs; the spinning icon itself grows here.
#include "scene/Node.h"

class LoadingIcon : public eng::Node {
public:
    static constexpr int kTag = 2442;
    static constexpr int kZOrder = 1001;

    static LoadingIcon* create();
};

// Replaces the current scene's spinner with a new one, removed after seconds when seconds > 0.
// Null when there is no current scene.
LoadingIcon* util_showLoadingIcon(float seconds);
