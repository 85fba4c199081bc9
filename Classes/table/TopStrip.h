#pragma once
// The strip along the top of a table: the quit menu at the left and, where top-up is offered, the
// shop's top-up button at the right. It is laid out on the 2560-wide design and scaled down on a
// narrower screen, then lowered by what the scaling took off, less a small margin.
class MenuQuitRoom;
namespace eng {
class Node;
}

// The strip's node name, which tests and the screen check look it up by.
constexpr const char* kTopStripName = "topStrip";

struct TopStripZ {
    int strip = 3;   // the strip in the scene
    int menu = 0;    // the quit menu in the strip
    int charge = 0;  // the top-up button in the strip
};

struct TopStrip {
    eng::Node* strip = nullptr;
    MenuQuitRoom* quitMenu = nullptr;  // null when the menu could not be made
};

// Adds the strip, named kTopStripName, to `scene` (W x H its size). `table` names the table in the
// log line said when the shop gives no top-up button.
TopStrip addTopStrip(eng::Node* scene, float W, float H, const TopStripZ& z, const char* table);
