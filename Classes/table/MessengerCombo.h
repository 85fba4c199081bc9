#pragma once
// The chat button pair of a card table: the emoticon button with its grid and the chat button with
// its text panel, side by side. The tables build it hidden; nothing in the game shows it, so the
// table's chat shows only what the bots send. Both buttons send the one chat request below.
#include <string>

#include "scene/Node.h"

class ChatBt;
class Emoticons;

class MessengerCombo : public eng::Node {
  public:
    // A chat text travels in a field of this many bytes.
    static constexpr size_t kMaxChatBytes = 255;
    static constexpr unsigned kChatRequestSize = 276;

    static MessengerCombo* create();
    bool init() override;

    Emoticons* getEmoticons() const { return emoticons; }
    ChatBt* getChatBt() const { return chatBt; }

    // The local player sits at the table (a watcher sends no chat).
    static bool isSeated();
    // Sends the chat request for the local player's chair: the text cut, on a character boundary,
    // to the field's 255 bytes, invalid UTF-8 replaced. Nothing while the player only watches;
    // false then.
    static bool sendChat(const std::string& text);
    // The longest start of a UTF-8 text that fits in the given bytes without splitting a character.
    static std::string cutToBytes(const std::string& text, size_t bytes);

  private:
    Emoticons* emoticons = nullptr;
    ChatBt* chatBt = nullptr;
};
