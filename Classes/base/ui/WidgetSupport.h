#pragma once
// The few touch, screen and picture helpers the widgets and effects of this folder lean on: a hit
// test that honours hidden ancestors, the tap rule, the visible screen, a filled rectangle, a
// frame sprite and a sound gated by the audio setting.
#include <string>

#include "base/Color.h"
#include "base/Math.h"

namespace eng {
class Node;
class Sprite;
class Touch;
}  // namespace eng

namespace widget_support {

// A touch moved less than this between its start and its end is a tap.
constexpr float kTapDistance = 80.0f;

// The touch lies inside the node's bounds and the node and every ancestor are visible.
bool checkHit(const eng::Touch* touch, const eng::Node* node);
// The touch moved strictly less than distance from where it began.
bool checkTouchStill(const eng::Touch* touch, float distance);
eng::Size screenSize();
// A node of content size (x + width, y + height) holding the filled rectangle at its origin.
eng::Node* drawRect(const eng::Rect& rect, const eng::Color4F& colour);
// A sprite of the frame name + ".png"; null (and a log line) when the frame cache lacks it.
eng::Sprite* frameSprite(const std::string& name);
bool hasFrame(const std::string& name);
// Plays a sound effect when audio is on; the effect id, or all bits set when it is off.
unsigned int playSound(const std::string& file, bool loop = false);

}  // namespace widget_support

namespace widget_support {
// A black rectangle at alpha 0.6 that covers the visible screen inside a node of that scale.
eng::Node* modalBackground(float scale);
}  // namespace widget_support
