/*
 * Lays the emoticon button and the chat button side by side in one node that starts hidden, and
 * sends chat texts for the local player. A text passes a seat check, then a cut to the size of the
 * message field, and goes out as the room-chat request. These steps are static, so they need no
 * instance of the pair.
 */
#include "MessengerCombo.h"

#include <utf8.h>

#include <iterator>
#include <new>

#include "ChatBt.h"
#include "ClientRoom.h"
#include "CommandIds.h"
#include "Emoticons.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "Room.pb.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"

MessengerCombo* MessengerCombo::create() {
    return eng::createWith(new (std::nothrow) MessengerCombo(), [](MessengerCombo* c) { return c->init(); });
}

bool MessengerCombo::init() {
    if (!Node::init()) return false;
    emoticons = Emoticons::create();
    chatBt = ChatBt::create();
    if (!emoticons || !chatBt) return false;
    emoticons->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    emoticons->setPosition(eng::Vec2(0.0f, 0.0f));
    emoticons->setAlignRight(true);
    addChild(emoticons);
    const eng::Size emoSize = emoticons->getContentSize();
    chatBt->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    chatBt->setPosition(eng::Vec2(emoSize.width, 0.0f));
    chatBt->setAlignRight(false);
    addChild(chatBt);
    setContentSize(eng::Size(emoSize.width + chatBt->getContentSize().width, emoSize.height));
    setVisible(false);
    return true;
}

bool MessengerCombo::isSeated() {
    CLIENT::CRoom* room = GlobalVar::room;
    return room && room->myChair >= 0 && room->myChair < room->getMaxUser();
}

std::string MessengerCombo::cutToBytes(const std::string& text, size_t bytes) {
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    if (valid.size() <= bytes) return valid;
    auto end = valid.begin();
    // `end` moves only past whole characters that fit: "aéé" is 1 + 2 + 2 bytes, so a limit of 4
    // stops at 3.
    for (auto it = valid.begin(); it != valid.end();) {
        auto next = it;
        // The unchecked step needs valid UTF-8, which replace_invalid has ensured above.
        utf8::unchecked::next(next);
        if (static_cast<size_t>(next - valid.begin()) > bytes) break;
        end = it = next;
    }
    return std::string(valid.begin(), end);
}

bool MessengerCombo::sendChat(const std::string& text) {
    if (!isSeated()) return false;
    const std::string cut = cutToBytes(text, kMaxChatBytes);
    if (cut.size() < text.size())
        eng::log("chat: a text of %zu bytes was cut to %zu", text.size(), cut.size());
    CommandChatRoom chat = CommandChatRoom_init_zero;
    chat.cmdId = kCmdChatRoom;
    chat.chair = GlobalVar::room->myChair;
    // copy() writes no terminator; the zeroed struct supplies it, since the last byte is left
    // untouched.
    cut.copy(chat.text, sizeof(chat.text) - 1);
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&chat, CommandChatRoom_fields, kChatRequestSize);
    return true;
}
