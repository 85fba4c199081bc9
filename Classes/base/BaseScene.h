#pragma once
// The base of every scene layer. Building one makes it the current scene
// (GlobalVar::curScene); destroying the current one clears it.
//
// This is the least the launch and life cycle need; the scene base proper (its content holder,
// paused drawing and the one-second server tick) grows here.
#include "scene/Layer.h"

class BaseScene : public eng::Layer {
public:
    BaseScene();
    ~BaseScene() override;
};
