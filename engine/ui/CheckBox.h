#pragma once

#include <functional>
#include <string>

#include "ui/Widget.h"

namespace eng {

class Scale9Sprite;

namespace ui {

// A box that a tap selects or unselects. The background shows always (its pressed or disabled
// picture when given and fitting), the cross only while selected. A released tap flips the
// state and reports it; setSelected() changes it silently. Touch is on by default.
class CheckBox : public Widget {
  public:
    enum class EventType { SELECTED, UNSELECTED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // Empty names leave a picture out; names that cannot be found are logged.
    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);

    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    void addEventListener(const EventCallback& callback) { _eventCallback = callback; }

    Node* getVirtualRenderer() override;

  protected:
    CheckBox() = default;

    void releaseUpEvent() override;
    void onSizeChanged() override;
    void onPressStateChanged() override;
    Size getNaturalSize() const override;

    enum { BACKGROUND, BACKGROUND_SELECTED, CROSS, BACKGROUND_DISABLED, CROSS_DISABLED, RENDERER_COUNT };
    Scale9Sprite* _renderers[RENDERER_COUNT] = {};
    bool _loaded[RENDERER_COUNT] = {};
    bool _selected = false;
    EventCallback _eventCallback;
};

}  // namespace ui
}  // namespace eng
