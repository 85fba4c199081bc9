#pragma once
// The meteor shower behind the jackpot banner and the fireworks of a reward.
#include <map>

#include "base/Math.h"

namespace eng {
class Node;
class Sprite;
class Texture2D;
}  // namespace eng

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

// How a sprite draws a texture whose alpha comes from a separate picture: the alpha texture to
// sample. Owned by whoever fills the map.
struct GLAlphaState {
    eng::Texture2D* alphaTexture = nullptr;
};
// Texture to the state its sprites draw with. Nothing fills it in this build (the packaged
// atlases carry their own alpha), so util_setGLAlpha leaves every sprite as it is.
extern std::map<const eng::Texture2D*, GLAlphaState*> _utilAlphaTextureMap;
// When the sprite's texture has an entry, the sprite is given that state (its user data); a
// sprite without a texture or without an entry is left alone.
void util_setGLAlpha(eng::Sprite* sprite);
