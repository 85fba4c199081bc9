/*
 * Turns a layout file into a tree of new nodes in two stages. LayoutReader::find() locates, reads
 * and parses the file, then keeps the resulting description in _cache; Builder walks that
 * description each time a tree is asked for and never changes it, so one entry can serve many
 * trees. For each node Builder first creates the type with its own keys, then applies the shared
 * ones, then adds the children. A file that fails is logged and not kept, so the next request
 * tries it again.
 */
#include "ui/LayoutReader.h"

#include "base/Log.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "resources/JsonFile.h"
#include "resources/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/TextBMFont.h"

namespace eng {
namespace ui {

namespace {

LayoutReader* s_instance = nullptr;

using Type = LayoutDescription::Type;

// Builds one file's widgets; reports missing frames with the file and path.
class Builder {
  public:
    // Keeps a reference, not a copy, so the name must outlive the builder; widgetFromFile() passes
    // the one owned by the cache entry.
    explicit Builder(const std::string& file) : _file(file) {}

    // Recurses depth first, and a node has all its own properties before its first child is added.
    // A child that cannot be created is skipped with its subtree while its siblings are still
    // built.
    Node* build(const LayoutDescription& d) {
        Node* node = create(d);
        if (!node) return nullptr;
        apply(d, node);
        for (const LayoutDescription& child : d.children) {
            Node* c = build(child);
            // z is handed over here because apply() does not set it.
            if (c) node->addChild(c, child.z);
        }
        return node;
    }

  private:
    // The frame name when the cache holds it, else "" after a log line.
    std::string frame(const LayoutDescription& d, const std::string& name, const char* key) {
        // An empty name means that no picture was asked for, so it passes through without a log
        // line.
        if (name.empty() || SpriteFrameCache::getInstance()->findSpriteFrame(name)) return name;
        log("%s: %s/%s: no sprite frame \"%s\" (is its atlas loaded?)", _file.c_str(), d.path.c_str(), key,
            name.c_str());
        return "";
    }

    Node* create(const LayoutDescription& d) {
        switch (d.type) {
            case Type::NODE:
            case Type::PANEL: {
                Widget* w = d.type == Type::NODE ? Widget::create() : Layout::create();
                // Replaces the middle anchor set by the Widget constructor. It has to happen
                // before apply(), which then puts the file's own anchor, if given, on top.
                if (w) w->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
                return w;
            }
            case Type::IMAGE_VIEW: {
                ImageView* view = ImageView::create();
                if (view && d.scale9) view->setScale9Enabled(*d.scale9);
                if (view && d.capInsets) view->setCapInsets(*d.capInsets);
                if (view) view->loadTexture(frame(d, d.image, "image"), TextureResType::PLIST);
                return view;
            }
            case Type::BUTTON:
                return createButton(d);
            case Type::TEXT:
            case Type::TEXT_BMFONT:
                return createText(d);
            case Type::CHECK_BOX: {
                CheckBox* box = CheckBox::create();
                if (box) {
                    // A layout has keys for only two of the five pictures, so the other three are
                    // passed as empty names.
                    box->loadTextures(frame(d, d.image, "image"), "", frame(d, d.cross, "cross"), "", "",
                                      TextureResType::PLIST);
                    if (d.selected) box->setSelected(*d.selected);
                }
                return box;
            }
            case Type::SPRITE: {
                Sprite* sprite = Sprite::create();
                std::string name = frame(d, d.image, "image");
                if (sprite && !name.empty()) sprite->setSpriteFrame(name);
                return sprite;
            }
        }
        // Reached only for a value outside the enum. With no default label above, a compiler can
        // warn when a new Type has no case.
        return nullptr;
    }

    Node* createButton(const LayoutDescription& d) {
        Button* button = Button::create();
        if (!button) return nullptr;
        if (d.scale9) button->setScale9Enabled(*d.scale9);
        if (d.capInsets) button->setCapInsets(*d.capInsets);
        button->loadTextures(frame(d, d.image, "image"), frame(d, d.pressed, "pressed"),
                             frame(d, d.disabled, "disabled"), TextureResType::PLIST);
        if (d.fontSize) button->setTitleFontSize(*d.fontSize);
        if (!d.font.empty()) button->setTitleFontName(d.font);
        if (d.titleColor) button->setTitleColor(*d.titleColor);
        if (d.text) button->setTitleText(*d.text);
        if (d.zoomScale) button->setZoomScale(*d.zoomScale);
        if (d.pressedAction) button->setPressedActionEnabled(*d.pressedAction);
        return button;
    }

    Node* createText(const LayoutDescription& d) {
        Text* text = d.type == Type::TEXT ? Text::create() : TextBMFont::create();
        if (!text) return nullptr;
        if (d.type == Type::TEXT_BMFONT) {
            // The cast holds because the same type test chose TextBMFont::create() above.
            if (!d.font.empty()) static_cast<TextBMFont*>(text)->setFntFile(d.font);
        } else {
            if (!d.font.empty()) text->setFontName(d.font);
            if (d.fontSize) text->setFontSize(*d.fontSize);
            if (d.alignment) text->setTextHorizontalAlignment(static_cast<TextHAlignment>(*d.alignment));
            if (d.vAlignment) text->setTextVerticalAlignment(static_cast<TextVAlignment>(*d.vAlignment));
        }
        if (d.text) text->setString(*d.text);
        return text;
    }

    // Sets what the types share. Optional values are touched only when the file gave them, but the
    // name is always set, even when empty.
    void apply(const LayoutDescription& d, Node* node) {
        node->setName(d.name);
        if (d.tag) node->setTag(*d.tag);
        if (d.anchor) node->setAnchorPoint(*d.anchor);
        if (d.position) node->setPosition(*d.position);
        if (d.scale) node->setScale(d.scale->x, d.scale->y);
        if (d.rotation) node->setRotation(*d.rotation);
        if (d.visible) node->setVisible(*d.visible);
        if (d.color) node->setColor(*d.color);
        // The cast keeps only the low eight bits, so the value must already be within 0 to 255:
        // 256 would turn into 0.
        if (d.opacity) node->setOpacity(static_cast<uint8_t>(*d.opacity));

        auto* widget = dynamic_cast<Widget*>(node);
        // A Sprite leaves here, since the remaining keys belong to widgets.
        if (!widget) return;
        if (d.size) {
            // The text area goes to the label, which wraps in it, and the widget then follows the
            // label's size. setContentSize() would instead mark the size as custom and leave the
            // label's layout alone.
            if (d.type == Type::TEXT)
                static_cast<Text*>(widget)->setTextAreaSize(*d.size);
            else
                widget->setContentSize(*d.size);
        }
        if (d.touchEnabled) widget->setTouchEnabled(*d.touchEnabled);
        if (d.enabled) widget->setEnabled(*d.enabled);
        if (auto* panel = dynamic_cast<Layout*>(widget)) {
            if (d.bgColor) {
                panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
                // The one RGBA value is split over two setters: [20, 30, 40, 128] gives the colour
                // (20, 30, 40) and the opacity 128.
                panel->setBackGroundColor(Color3B(d.bgColor->r, d.bgColor->g, d.bgColor->b));
                panel->setBackGroundColorOpacity(d.bgColor->a);
            }
            if (!d.bgImage.empty())
                panel->setBackGroundImage(frame(d, d.bgImage, "bgImage"), TextureResType::PLIST);
            if (d.clipping) panel->setClippingEnabled(*d.clipping);
        }
    }

    const std::string& _file;
};

}  // namespace

LayoutReader* LayoutReader::getInstance() {
    if (!s_instance) s_instance = new LayoutReader();
    return s_instance;
}

void LayoutReader::destroyInstance() {
    delete s_instance;
    // Without the reset getInstance() would hand out the deleted object; with it, the next call
    // makes a reader with an empty cache.
    s_instance = nullptr;
}

// The result stays owned by the cache. It survives later insertions, but not purge() or
// destroyInstance().
const LayoutReader::Cached* LayoutReader::find(const std::string& file) {
    auto it = _cache.find(file);
    if (it != _cache.end()) return it->second.get();

    FileUtils* files = FileUtils::getInstance();
    auto cached = std::make_unique<Cached>();
    cached->shownName = file;
    std::string path = files->fullPathForFilename(file);
    // The prefix test avoids a second lookup under "ui/ui/". shownName changes along with the
    // path, so messages name the place that was tried last.
    if (path.empty() && file.compare(0, 3, "ui/") != 0) {
        cached->shownName = "ui/" + file;
        path = files->fullPathForFilename(cached->shownName);
    }
    if (path.empty()) {
        log("%s: layout file not found", file.c_str());
        return nullptr;
    }
    std::string text, error;
    if (!JsonFile::readText(path, &text, &error) || !LayoutDescription::parse(text, &cached->root, &error)) {
        log("%s: %s", cached->shownName.c_str(), error.c_str());
        return nullptr;
    }
    // Taken before the move, which leaves cached null.
    const Cached* result = cached.get();
    // The key is the name as requested, not shownName. "lobby.json" and "ui/lobby.json" therefore
    // get separate entries even when both lead to the same file, and isCached() needs the same
    // spelling as the load.
    _cache[file] = std::move(cached);
    return result;
}

bool LayoutReader::loadFile(const std::string& file) {
    return find(file) != nullptr;
}

Widget* LayoutReader::widgetFromFile(const std::string& file) {
    const Cached* cached = find(file);
    if (!cached) return nullptr;
    // The cast needs a widget at the root, which is why a Sprite is not allowed there.
    return static_cast<Widget*>(Builder(cached->shownName).build(cached->root));
}

}  // namespace ui
}  // namespace eng
