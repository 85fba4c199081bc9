#pragma once
// The daily-gift window: the streak day just granted, the chips it paid and the five-day table
// with that day's column picked out. It only reports; the claim has paid already. Touches never
// reach what lies beneath it, and only its accept button closes it (or the back key, or a scene
// change).
#include "Dlg.h"
#include "ui/Widget.h"

class DailyGiftWindow : public Dlg {
  public:
    static constexpr int kDays = 5;
    // Tags of the parts a test or a later caller looks at.
    static constexpr int kTagAmount = 10;   // the chips received, in the header
    static constexpr int kTagDay = 11;      // the streak day, in the header
    static constexpr int kTagMessage = 12;  // the text between them
    static constexpr int kTagTitle = 13;
    static constexpr int kTagColumnLabel = 20;    // + i for column i (1 to 5)
    static constexpr int kTagColumnPicture = 30;  // + i
    static constexpr const char* kNameAccept = "btAcceptDailyGift";
    // The colour of the header's numbers and of the column of the day.
    static const eng::Color3B kHighlight;

    // Built and initialised for a streak day, or null (with a log line) when it cannot be built.
    // A day outside 1 to 5 leaves every column plain.
    static DailyGiftWindow* create(int day);

    void onBtTouch(eng::Ref* widget, eng::ui::Widget::TouchEventType event);

  protected:
    DailyGiftWindow() = default;
    bool initWithDay(int day);
};
