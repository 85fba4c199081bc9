#pragma once
// The hand-ranking help of the poker tables: a small button that opens a popup listing the hand
// classes from the lowest (bottom) to the highest, each with its name and five example cards,
// the class of the player's own best hand in yellow. Any touch closes the popup.
#include <cstdint>
#include <string>
#include <vector>

#include "scene/Node.h"
#include "ui/Widget.h"

class PokerHelp : public eng::Node {
  public:
    static constexpr int kRows = 10;
    static constexpr int kTagPopup = 1998;
    static constexpr int kZPopup = 901;
    static constexpr float kRowHeight = 106;
    static constexpr float kRowStep = 102;

    static PokerHelp* create();
    bool init() override;

    // The row to draw in yellow (the combination type of the player's best hand), or -1.
    virtual int32_t processPlayerCardGroup();

    void onHelpBt(eng::Ref* widget, eng::ui::Widget::TouchEventType phase);
    // Builds the popup and adds it to the current scene; the popup, or null without a scene.
    eng::Node* openPopup();

    int32_t rowCount = kRows;
    int32_t rowCards[kRows][5] = {};
    std::vector<std::string> rowNames;

  protected:
    PokerHelp() = default;
};
