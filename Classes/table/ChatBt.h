#pragma once
// The chat button: it opens a panel with an input field, a send button and the ready-made lines.
// A tapped line only fills the field; send trims the text, sends it, closes the panel and rests the
// button for 6 s. The return key sends nothing.
#include <string>

#include "ui/Button.h"
#include "ui/EditBox.h"

namespace eng {
class Event;
class Label;
class Node;
class Sprite;
class Touch;
}  // namespace eng

class ExEditBox;
class VScrollList;

class ChatBt : public eng::ui::Button, public eng::ui::EditBoxDelegate {
  public:
    static constexpr int kZPanel = 901;
    static constexpr int kTagSend = 89;
    static constexpr int kTagLineLabel = 123;
    static constexpr float kPanelWidth = 1600.0f;
    static constexpr int kMaxInput = 32;
    static constexpr float kRowWidth = 1343.0f;
    static constexpr float kRowHeight = 100.0f;
    static constexpr float kRestSeconds = 6.0f;
    static constexpr float kRestOpacity = 0.3f;
    static constexpr float kFlashSeconds = 0.5f;

    static ChatBt* create();
    bool init() override;
    ~ChatBt() override;
    // Leaving the table takes an open panel with the button.
    void cleanup() override;

    void onTouchBt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    eng::Node* createChatPresetItem(const std::string& text, int index, VScrollList* list, bool withLine);
    bool onLineBegan(eng::Touch* touch, eng::Event* event, VScrollList* list);
    void onLineEnded(eng::Touch* touch, eng::Event* event);
    bool onSendBegan(eng::Touch* touch, eng::Event* event);
    void onSendEnded(eng::Touch* touch, eng::Event* event);
    void _sendChatMsg();

    void editBoxEditingDidBegin(eng::ui::EditBox*) override {}
    void editBoxEditingDidEnd(eng::ui::EditBox*) override {}
    void editBoxReturn(eng::ui::EditBox*) override {}

    eng::Node* getChatPanel() const { return chatPanel; }
    ExEditBox* getEditBox() const { return editBox; }
    void setAlignRight(bool right) { alignRight = right; }

  protected:
    ChatBt() = default;
    void buildPanel();

    eng::Node* chatPanel = nullptr;  // retained
    ExEditBox* editBox = nullptr;
    bool alignRight = true;
};
