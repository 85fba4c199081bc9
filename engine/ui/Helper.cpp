#include "ui/Helper.h"

#include "ui/Widget.h"

namespace eng {
namespace ui {

namespace {
template <typename Match>
Node* seek(Node* node, const Match& match) {
    if (!node) return nullptr;
    if (match(node)) return node;
    for (Node* child : node->getChildren())
        if (Node* found = seek(child, match)) return found;
    return nullptr;
}
}  // namespace

Node* Helper::seekNodeByName(Node* root, const std::string& name) {
    if (name.empty()) return nullptr;
    return seek(root, [&](Node* n) { return n->getName() == name; });
}

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    if (name.empty()) return nullptr;
    return static_cast<Widget*>(
        seek(root, [&](Node* n) { return n->getName() == name && dynamic_cast<Widget*>(n) != nullptr; }));
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return static_cast<Widget*>(
        seek(root, [&](Node* n) { return n->getTag() == tag && dynamic_cast<Widget*>(n) != nullptr; }));
}

}  // namespace ui
}  // namespace eng
