#pragma once
// What a player's eyes and finger do on the running scene: find what is drawn by its name, its
// tag or the text it shows, tell whether it is on screen and can be touched, touch it through
// the engine's touch dispatch (the path a mouse click in the window takes), press the back key,
// and read labels, button titles and the card pictures shown. Nothing here calls a client or
// server class; the robot and the screen tests share it.
#include <functional>
#include <string>
#include <vector>

#include "base/Math.h"

namespace eng {
class Node;
}

namespace robot {

class UiScreen {
  public:
    // A touch that moves less than this many design units is a tap; a drag moves at least this.
    static constexpr float kTapSlop = 80.0f;

    // The running scene, or null.
    static eng::Node* scene();

    // Depth first from root (the running scene when null), in child order; null when none.
    // These never log: the robot looks for things that are often not there.
    static eng::Node* findByName(const std::string& name, eng::Node* root = nullptr);
    static eng::Node* findByTag(int tag, eng::Node* root = nullptr);
    // A chain of tags, each found below the one before (a lobby's game list, then its button).
    static eng::Node* findByTagPath(const std::vector<int>& tags, eng::Node* root = nullptr);
    // The first node below root that test() accepts, depth first.
    static eng::Node* findIf(const std::function<bool(eng::Node*)>& test, eng::Node* root = nullptr);
    // The shown node whose text (a label's, a text widget's or a button's title) equals text:
    // what a player taps when he reads a caption. A title gives its button.
    static eng::Node* findShownText(const std::string& text, eng::Node* root = nullptr);

    // The node and every parent visible, and the node in the running scene.
    static bool shown(const eng::Node* node);
    // Shown, and a widget that takes touches, is enabled and is drawn at full opacity (a dimmed
    // button is drawn faint and ignores presses).
    static bool touchable(const eng::Node* node);

    // The text a node shows: a label's or text widget's string, a button's title; else empty.
    static std::string textOf(const eng::Node* node);
    // Every text drawn under root (shown nodes only), depth first.
    static std::vector<std::string> shownTexts(eng::Node* root = nullptr);
    // The sprite frame a node shows (a sprite's, an image or button widget's picture), or empty.
    static std::string pictureOf(eng::Node* node);
    // The poker card id a picture name shows ("ico_card12.png" is 12), or -1 for anything else.
    static int cardOfPicture(const std::string& picture);

    // The centre of a node's content in design (world) coordinates.
    static eng::Vec2 centreOf(const eng::Node* node);

    // A finger down and up at the node's centre. False, and nothing touched, when the node is
    // null or not shown, as a player could not touch it.
    static bool tap(eng::Node* node);
    static bool tapName(const std::string& name);
    // A finger down and up at one point in design coordinates (it does not move: a tap).
    static void tapAt(const eng::Vec2& point);
    // A finger down at from, moved to `to` in `steps` moves, and lifted there.
    static void drag(const eng::Vec2& from, const eng::Vec2& to, int steps = 4);
    // The phone's back key (Escape on the desktop), pressed and released.
    static void back();

  private:
    static constexpr int kFinger = 0;
};

}  // namespace robot
