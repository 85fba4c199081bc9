#pragma once
// The system mail dialog: the messages of the last mail answer, each with a read or unread mark,
// its title and the first line of its text; a tap opens one (title and whole text) and marks it
// read, remembered across runs. The button at the top right refreshes the list, and while a
// message is open it is the way back to the list. The messages themselves live below the shop
// (SystemMail), where the lobby bar fills them and counts the unread ones.
#include <functional>
#include <string>
#include <vector>

#include "Dlg.h"
#include "SystemMail.h"
#include "ui/Widget.h"

class VScrollList;
namespace eng {
class Event;
class Touch;
}  // namespace eng

class SystemNoticesGUI : public Dlg {
  public:
    static constexpr int kTagRefresh = 99;
    static constexpr int kTagBack = 100;
    static constexpr int kTagEmptyLabel = 119;
    static constexpr int kTagList = 120;
    static constexpr const char* kNameRefresh = "btMailRefresh";

    static constexpr float kTitleFromTop = 60.0f;
    static constexpr float kListX = 60.0f;
    static constexpr float kListY = 120.0f;
    static constexpr float kListMargin = 120.0f;  // the list is this much narrower than the dialog
    static constexpr float kListHeight = 730.0f;
    static constexpr float kListTick = 0.05f;
    static constexpr float kPanelBottom = 10.0f;
    static constexpr float kDividerMargin = 40.0f;
    static constexpr int kDividerOpacity = 204;
    static constexpr float kRefreshFromRight = 130.0f;
    static constexpr float kRefreshFromTop = 110.0f;
    // A row.
    static constexpr float kItemWidth = 1480.0f;
    static constexpr float kItemHeight = 205.0f;
    static constexpr float kMarkX = 150.0f;
    static constexpr float kMarkY = 100.0f;
    static constexpr float kItemTitleX = 280.0f;
    static constexpr float kItemTitleY = 185.0f;
    static constexpr float kPreviewX = 320.0f;
    static constexpr float kPreviewY = 30.0f;
    static constexpr int kTitleChars = 30;
    static constexpr int kPreviewChars = 40;
    // An open message's title line.
    static constexpr float kOpenTitleHeight = 140.0f;
    // A touch that travelled this far was a scroll, not a tap.
    static constexpr float kTapSlop = 80.0f;

    // The process-wide list of messages (SystemMail's).
    static std::vector<SystemMessageData>& msgs;
    static void storeReadMsg(int id) { SystemMail::storeReadMsg(id); }
    static void verifyReadUnread() { SystemMail::verifyReadUnread(); }

    // Built and filled from msgs; null (with a log line) when it cannot be built.
    static SystemNoticesGUI* create();
    bool init() override;

    // The list again, or the empty-mail text; the back button becomes the refresh button.
    void _refresh();
    void _onRefreshBt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    bool _onClickItemBegan(eng::Touch* touch, eng::Event* event);
    void _onClickItemEnded(eng::Touch* touch, eng::Event* event);
    // One row, tagged with the message's index.
    eng::Node* _createItem(const SystemMessageData& message, int index);
    // Shows the message at that index of msgs in the list and marks it read; an index no longer
    // in the list does nothing.
    void openMessage(int index);

    // The row's texts: the title shortened to 30 characters, the first line of the text to 40.
    static std::string itemTitle(const SystemMessageData& message);
    static std::string itemPreview(const SystemMessageData& message);

    VScrollList* getList() const;

    // Called each time an unread message is opened; may be empty.
    std::function<void()> onReadChanged;

  private:
    SystemNoticesGUI() = default;
};
