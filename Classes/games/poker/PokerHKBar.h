#pragma once
// The action bar of the Hong Kong stud table: the poker bar's buttons, raise panel, quick bets
// and pre-select boxes, with one caption table for every state ("raisehkStr" on the fifth
// button), no reveal button, no pre-selectable check, and the check-or-fold rule of stud: it
// folds only when a bet above the ante (first betting round) or any bet (later rounds) stands.
#include "PokerBar.h"

class PokerHKBar : public PokerBar {
  public:
    static const char* const STATE_0[5];
    static const int DISALBE_STATE_1[1];

    static PokerHKBar* create();

    void initEventHandle() override;
    void onBetTouch(eng::Ref* widget, eng::ui::Widget::TouchEventType phase) override;
    void sendMsg(int action) override;
    void onTouchBt(eng::Ref* widget, eng::ui::Widget::TouchEventType phase) override;
    void changeState(int state) override;
    void changeState(const char* const* captions) override;
    void setDisableState(int disableState) override;
    using PokerBar::setDisableState;

    // Names the check button "bt3" (canCheck) or the call button "bt4" when the layout holds only
    // the other; a loaded bar holds both, and nothing changes.
    void setCheckBt(bool canCheck);

    // The amount a check-or-fold sends: 0 (check) or -1 (fold) when a bet above the ante (while
    // each player holds two cards) or any bet (later) stands among the round bets.
    static int64_t checkOrFoldAmount(int dealtCount, int64_t ante, const int64_t* roundBets, int seats);

  protected:
    PokerHKBar() = default;
};
