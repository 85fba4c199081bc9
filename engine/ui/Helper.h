#pragma once

#include <string>

namespace eng {

class Node;

namespace ui {

class Widget;

// Finding widgets in a loaded layout: depth first, the root itself included, children in
// drawing order. Screens look widgets up by name, often a prefix and a seat ("avaNo" + 3).
// A name that is not found gives null and is logged, the first time in the process only.
class Helper {
  public:
    static Node* seekNodeByName(Node* root, const std::string& name);
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    static Widget* seekWidgetByTag(Node* root, int tag);
};

}  // namespace ui
}  // namespace eng
