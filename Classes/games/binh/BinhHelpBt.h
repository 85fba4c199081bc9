#pragma once
// The hand-ranking help of the Mậu binh table: the poker help with nine rows in the Mậu binh
// wording, and no row highlighted.
#include "PokerHelp.h"

class BinhHelpBt : public PokerHelp {
  public:
    static constexpr int kBinhRows = 9;

    static BinhHelpBt* create();
    bool init() override;
    int32_t processPlayerCardGroup() override { return -1; }

  protected:
    BinhHelpBt() = default;
};
