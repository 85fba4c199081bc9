#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "ui/LayoutDescription.h"

namespace eng {

class Node;

namespace ui {

class Widget;

// Builds widget trees from our JSON layout files. A file is one widget object:
//
//   { "type": "Panel", "name": "root", "size": [2560, 1440], "children": [
//       { "type": "Button", "name": "bt_pay", "position": [2300, 120], "image": "bt_pay.png",
//         "text": "Pay", "font": "myriadBig.fnt", "titleColor": [255, 255, 255] } ] }
//
// Types: Node (a plain widget), Panel, ImageView, Button, Text, TextBMFont, CheckBox, Sprite (a
// picture, not a widget; not allowed as the root). Keys, each optional but "type":
//   every type: name, tag, position [x, y], anchor [x, y], scale (n or [sx, sy]), rotation,
//     visible, z, opacity (0-255), color [r, g, b], children [...];
//   widgets (not Sprite): size [w, h], touchEnabled, enabled;
//   image (a sprite-frame name): Sprite, ImageView, Button (normal), CheckBox (background);
//   Button: pressed, disabled (frame names), text, font, fontSize, titleColor, scale9, capInsets
//     [x, y, w, h], zoomScale, pressedAction; ImageView: scale9, capInsets;
//   CheckBox: cross (frame name), selected; Text: text, font, fontSize, alignment ("left",
//     "center", "right"), vAlignment ("top", "center", "bottom"); TextBMFont: text, font (.fnt);
//   Panel: bgColor [r, g, b(, a)], bgImage (frame name), clipping.
// Node and Panel default to anchor (0, 0), the others to (0.5, 0.5); "size" on a Text sets its
// text area. Unknown keys and keys of another type are errors, so a typo never passes unseen.
//
// A name is looked up on the search paths as given, then under "ui/". Parsed files are kept,
// so a file is read once and every later load only builds widgets. A file that is missing or
// broken gives a log line naming the file and the JSON path ("ui/lobby.json: /children/3/
// position: expected array of 2 numbers") and nullptr; a missing sprite frame is logged and
// leaves that picture out.
class LayoutReader {
  public:
    static LayoutReader* getInstance();
    static void destroyInstance();

    // A new, autoreleased widget tree; nullptr when the file cannot be used.
    Widget* widgetFromFile(const std::string& file);
    // Reads and keeps the file without building widgets; false when it cannot be used.
    bool loadFile(const std::string& file);

    bool isCached(const std::string& file) const { return _cache.count(file) != 0; }
    size_t getCachedCount() const { return _cache.size(); }
    void purge() { _cache.clear(); }

  private:
    struct Cached {
        std::string shownName;  // the name in messages: where the file was found ("ui/x.json")
        LayoutDescription root;
    };

    LayoutReader() = default;
    const Cached* find(const std::string& file);

    std::unordered_map<std::string, std::unique_ptr<Cached>> _cache;
};

}  // namespace ui
}  // namespace eng
