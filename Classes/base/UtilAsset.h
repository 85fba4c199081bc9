#pragma once
// Pictures, blank buttons, texture atlases and layout files: the naming rules that join the asset
// names of Constants to the packaged files. A picture name is a frame name without ".png"; an
// atlas is a frame list and a texture with one base name. No state of their own: the engine's
// frame cache, texture cache and layout reader hold everything.
#include <functional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "ui/Widget.h"

namespace eng {
class Node;
class Sprite;
class SpriteFrame;
namespace ui {
class Button;
}
}  // namespace eng

std::string util_getAssetName(const std::string& name);

// The frame name + ".png"; else the file name + ".png", then name + ".jpg". When none exists the
// miss is logged and an empty sprite stands in, so a missing picture never breaks a screen.
eng::Sprite* util_getSprite(const std::string& name);
// The file name + ".png", else util_getSpriteFromImageJPG.
eng::Sprite* util_getSpriteFromImage(const std::string& name);
// The file name + ".jpg"; nullptr when that does not load either.
eng::Sprite* util_getSpriteFromImageJPG(const std::string& name);
bool util_checkHasFrameName(const std::string& name);

// The frames pattern(first), pattern(first + 1), ... with every placeholder replaced by the
// number, up to the first one missing. Each is retained once; the caller releases them.
std::vector<eng::SpriteFrame*> util_getSpriteFrames(const std::string& pattern,
                                                    const std::string& placeholder, int first);

// Blank buttons ("bt_blank_green" / "bt_blank_yellow") titled by the text of titleKey (the key
// itself when it has no text) in the big bitmap font, shrunk to fit (util_fitButtonTitle).
eng::ui::Button* util_getButtonNormal(const std::string& titleKey,
                                      const eng::ui::Widget::TouchCallback& onTouch,
                                      const eng::Color3B& titleColour);
eng::ui::Button* util_getButtonAlternative(const std::string& titleKey,
                                           const eng::ui::Widget::TouchCallback& onTouch,
                                           const eng::Color3B& titleColour);

// Shrinks the button's title, never beyond its natural size, so that it stays inside the button
// with a margin at each end; call it again after the title or the button's size changes.
void util_fitButtonTitle(eng::ui::Button* button);

// Fits a node wider than the visible screen to its width; then, with cover, grows it to cover the
// screen height when it falls short, else shrinks it to fit the height when it is taller.
void util_resize4scr(eng::Node* node, bool cover);

// Loads base + ".plist" with the texture base + ".pvr.ccz" (after emptying the frame cache when
// dropAll is set); true when the frame list is in the cache.
bool util_loadTexAtl(const std::string& base, bool dropAll);
void util_removeTexAtl(const std::string& base);

// Reads the layout files one after the other on the main thread from node's next update, then calls
// onDone. Removing node before the end stops the loading; onDone then never runs.
void util_loadUICfgFiles(const std::vector<std::string>& files, const std::function<void()>& onDone,
                         eng::Node* node);
// Reads one layout file and drops the widgets; the reader keeps the parsed file.
void _loadWidgetVoid(const std::string& file);
