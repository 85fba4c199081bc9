#pragma once
// Drives the running scene as a player would, for screen tests: taps a widget by its name (a
// touch at its centre, in design coordinates, through the engine's input injection), runs
// frames on the deterministic clock until something holds, and lists the texts and pictures
// the last frame drew. It makes the director's render recorder the active renderer.
#include <functional>
#include <string>
#include <vector>

#include "base/Math.h"

namespace eng {
class Director;
class Node;
}  // namespace eng

namespace testsupport {

class ScreenDriver {
  public:
    // The launch's frame interval.
    static constexpr float kDt = 0.025f;

    explicit ScreenDriver(eng::Director* director = nullptr);

    // The node of that name in the running scene, depth first; null (and the name logged once)
    // when there is none.
    eng::Node* find(const std::string& name) const;

    // A touch down and up at the centre of the named node. False, and nothing touched, when no
    // node has that name or it is hidden (itself or a parent), as a player could not touch it.
    bool tap(const std::string& name);
    // A touch down and up at a point in design coordinates.
    void tapAt(const eng::Vec2& point);
    // The phone's back key (Escape on the desktop), pressed and released.
    void back();

    // n frames of kDt.
    void frames(int n);
    // Frames of kDt until done() holds, checked before each frame, at most maxFrames of them.
    // True when it held; framesRun() tells how many frames it took.
    bool runUntil(const std::function<bool()>& done, int maxFrames);
    int framesRun() const { return _framesRun; }

    // What the last frame drew, in draw order: every text (labels, titles), and every picture
    // (the sprite frame's name, else the texture's key) of a textured draw.
    std::vector<std::string> texts() const;
    std::vector<std::string> pictures() const;
    // True when a drawn text contains `needle`.
    bool showsText(const std::string& needle) const;
    bool showsPicture(const std::string& name) const;

  private:
    eng::Director* _director;
    int _framesRun = 0;
};

}  // namespace testsupport
