#pragma once
// Hit tests, the tap rule, clickable nodes, geometry, opacity, button enabling, small decorations,
// scene wrapping and leaving the application. A touch is a tap when it moved less than 80 units
// between its start and its end, wherever it ends.
#include <cstdint>
#include <functional>
#include <string>

#include "base/Color.h"
#include "base/Math.h"

namespace eng {
class Action;
class Event;
class Label;
class Layer;
class Node;
class Scene;
class Touch;
namespace ui {
class Button;
}
}  // namespace eng

constexpr float kTapDistance = 80.0f;
constexpr int kTagButtonDecoration = 11;  // follows its button's opacity in util_setBtEnable
constexpr int kZOrderFloatText = 49;

// A node's bounds run from (0, 0) to its content size in its own space.
bool util_checkHit(eng::Touch* touch, eng::Node* node);         // node and every ancestor visible
bool util_checkHitPt(const eng::Vec2& point, eng::Node* node);  // only the node's own visibility
bool util_checkParentVisible(eng::Node* node);
bool util_checkTouchStill(eng::Touch* touch, int distance);

void util_addNodeClickCallback(eng::Node* node, const std::function<void()>& callback, bool swallow);
void util_addNodeClickCallbackWithTouch(eng::Node* node,
                                        const std::function<void(eng::Touch*, eng::Event*)>& callback,
                                        bool swallow);
bool util_onNodeTouchBegan(eng::Touch* touch, eng::Node* node);
void util_onNodeTouchEnded(eng::Touch* touch, const std::function<void()>& callback);
void util_onNodeTouchEndedWithParam(eng::Touch* touch, eng::Event* event,
                                    const std::function<void(eng::Touch*, eng::Event*)>& callback);

eng::Size util_getScreenSize();
eng::Vec2 util_convertPos(eng::Node* a, eng::Node* b);
// A plain node of size (x + width, y + height) holding the filled rectangle at (x, y).
eng::Node* util_drawRect(const eng::Rect& rect, const eng::Color4F& colour);
eng::Node* util_textWithGlow(eng::Label* label);

void util_setOpacity(eng::Node* node, uint8_t opacity);
void util_setBtEnable(eng::ui::Button* button, bool enable, float dim);
void util_changeBtName(eng::ui::Button* button, const char* text);

void util_showArrowAutoHide(eng::Node* node, float seconds);
void util_floatTextCenter(std::string& text, float seconds);
void util_runAction(eng::Node* node, eng::Action* action);

// A scene holding the layer (tag 0) whose back key reaches the layer's key-released handler.
eng::Scene* util_createSceneWithLayer(eng::Layer* layer);
void util_vibrate();
// Empties the screen and the picture caches, stops the engine and ends the process (status 0).
void util_terminateApp();
// What util_terminateApp calls last (std::exit by default); tests put a recorder here.
void util_setExitFunction(std::function<void(int)> exitFunction);
