#pragma once
// The meteor shower behind the jackpot banner and the fireworks of a reward.
#include "base/Math.h"

namespace eng {
class Node;
}

// Small meteors ("ico_meteor2") and then big ones ("ico_meteor1") fly from xStart to xEnd at
// random heights in [yMin, yMax), each kind in one batch that removes itself after 4 s. Without
// the small picture no meteor flies at all.
void util_showEffMeteor(eng::Node* parent, int z, int xEnd, int yMin, int xStart, int yMax, int smallCount,
                        int bigCount);
// Seven firework bursts 0.3 s apart at random places, on a holder added to node at z 1900 and
// removed 2 s after the last burst.
void util_showFireworkRndOnScreen(eng::Node* node);
// A random point of the screen, kept clear of the edges.
eng::Vec2 _rndPosOnScreen();

constexpr int kFireworkZ = 1900;
constexpr int kFireworkBursts = 7;
constexpr float kMeteorBatchSeconds = 4.0f;
