#include "BaseGUI.h"

#include "base/Log.h"
#include "ui/LayoutReader.h"
#include "ui/Widget.h"

// A panel that still has a parent is held by it, so it cannot be dying here; only the children
// and the root widget are let go.
BaseGUI::~BaseGUI() {
    removeAllChildren();
    _rootWidget = nullptr;
}

eng::ui::Widget* BaseGUI::loadGUI(const char* file) {
    if (!file) {
        eng::log("BaseGUI: no layout file given");
        return nullptr;
    }
    eng::ui::Widget* root = eng::ui::LayoutReader::getInstance()->widgetFromFile(file);
    if (!root) {
        eng::log("BaseGUI: layout %s could not be loaded; the panel stays empty", file);
        return nullptr;
    }
    addChild(root);
    _rootWidget = root;
    initEventHandle();
    setContentSize(_rootWidget->getContentSize());
    return _rootWidget;
}

int BaseGUI::getWidth() const {
    if (!_rootWidget) return 0;
    return static_cast<int>(_rootWidget->getContentSize().width * getScaleX());
}

int BaseGUI::getHeight() const {
    if (!_rootWidget) return 0;
    return static_cast<int>(_rootWidget->getContentSize().height * getScaleY());
}

void BaseGUI::remove() {
    removeFromParent();
}

void BaseGUI::destroy() {
    onDestroy();
    removeAllChildren();
    _rootWidget = nullptr;
    if (getParent()) removeFromParent();
}
