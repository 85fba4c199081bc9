#include "ui/Helper.h"

#include <set>

#include "base/Log.h"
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

// A name a screen looks up but its layout lacks is a fault worth seeing, yet a screen may ask
// for it again and again: each such name is logged the first time only, once per process.
void reportMissing(Node* root, const std::string& name) {
    static std::set<std::string> reported;
    if (root && reported.insert(name).second)
        log("no widget named \"%s\" under \"%s\"", name.c_str(), root->getName().c_str());
}
}  // namespace

Node* Helper::seekNodeByName(Node* root, const std::string& name) {
    if (name.empty()) return nullptr;
    Node* found = seek(root, [&](Node* n) { return n->getName() == name; });
    if (!found) reportMissing(root, name);
    return found;
}

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    if (name.empty()) return nullptr;
    Node* found =
        seek(root, [&](Node* n) { return n->getName() == name && dynamic_cast<Widget*>(n) != nullptr; });
    if (!found) reportMissing(root, name);
    return static_cast<Widget*>(found);
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return static_cast<Widget*>(
        seek(root, [&](Node* n) { return n->getTag() == tag && dynamic_cast<Widget*>(n) != nullptr; }));
}

}  // namespace ui
}  // namespace eng
