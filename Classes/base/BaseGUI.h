#pragma once
// A panel built from one layout file. Derived panels find their widgets by name inside
// initEventHandle(), which runs once per load, before the panel takes the layout's size.
#include "scene/Layer.h"

namespace eng::ui {
class Widget;
}

class BaseGUI : public eng::Layer {
  public:
    ~BaseGUI() override;

    // The root widget, or nullptr (with a log line) when the file cannot be used.
    eng::ui::Widget* loadGUI(const char* file);
    eng::ui::Widget* getRootWidget() const { return _rootWidget; }

    // The layout's size times the panel's scale, truncated; 0 without a layout.
    int getWidth() const;
    int getHeight() const;

    void remove();
    void destroy();

    virtual void initEventHandle() {}
    virtual void onDestroy() {}

  protected:
    BaseGUI() = default;

    eng::ui::Widget* _rootWidget = nullptr;  // a child: the child list owns it
};
