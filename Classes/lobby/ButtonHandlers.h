#pragma once
// The room lists' and their dialogs' way to reach a layout's button and answer its tap.
#include <functional>

namespace eng {
class Node;
namespace ui {
class Button;
}
}  // namespace eng

// The button of that name under root, or null.
eng::ui::Button* buttonIn(eng::Node* root, const char* name);
// Runs the handler when a touch on the button ends; nothing without a button.
void onEnded(eng::ui::Button* button, std::function<void()> handler);
