#pragma once
// A chat message drawn over its sender's seat for a few seconds: an emoticon when the text carries
// the emoticon marker, otherwise a text bubble whose lines are wrapped by counting code points.
// Each message makes its own nodes, which remove themselves; messages overlap freely.
//
// Chat texts come from other players and bots, so nothing here trusts them: bytes that are not
// UTF-8 are shown as replacement characters, and an emoticon number that no emoticon has shows
// nothing.
#include <string>
#include <vector>

#include "base/Math.h"

class ChairUI;
namespace eng {
class Node;
}  // namespace eng

// The number of UTF-8 code points of a NUL-terminated text (0 for an empty or null text). An
// invalid sequence counts as one code point, as it is shown as one replacement character.
int _lenUTF(const char* text);

class ChatBubble {
  public:
    // Code points per line, spaces included, and the pieces a longer word is cut into.
    static constexpr int kLineLength = 13;
    static constexpr int kWordPiece = 11;

    // The emoticon pictures are numbered 1 to 25; a message names them from 0.
    static constexpr int kMaxEmoticons = 25;

    static constexpr int kZEmoticon = 10;
    static constexpr int kZText = 11;
    static constexpr float kEmoticonSeconds = 3.0f;
    static constexpr float kTextSeconds = 3.5f;
    static constexpr float kFadeSeconds = 0.5f;
    // The still emoticon bobs up and back this far, this often.
    static constexpr float kBobHeight = 10.0f;
    static constexpr float kBobSeconds = 0.125f;
    static constexpr int kBobTimes = 12;

    static constexpr float kLabelWidth = 350.0f;
    // Bubble and label offsets from the seat's centre, by screen half.
    static constexpr float kBubbleLeftX = -85.0f;
    static constexpr float kLabelLeftX = 127.0f;
    static constexpr float kBubbleRightX = -330.0f;
    static constexpr float kLabelRightX = -127.0f;
    static constexpr float kLabelY = 216.0f;

    // The table scene's chat (its onChatMsg): the message over the seat of the server chair,
    // placed by the seats panel. Nothing without a panel (the slot table) or for a chair that is
    // not a seat of the room (logged). Returns the node shown, or null.
    static eng::Node* showForChair(eng::Node* scene, ChairUI* panel, const char* text, int chair);
    // Shows the message over the seat whose avatar box, in world coordinates, is seatBox; the
    // nodes are added to the table scene. Returns the node shown, or null when nothing was.
    static eng::Node* showChat(eng::Node* scene, const char* text, const eng::Rect& seatBox);

    // The emoticon index of a message that carries the marker: the number after its first three
    // bytes, read as atoi reads it (no number reads 0). False for a text without the marker.
    static bool parseEmoticon(const char* text, int* index);
    // The emoticon indexes the settings describe: those below the length of both "emoFrameTime"
    // and "emoScales" (the grid's count of pictures bounds the choice further).
    static int emoticonCount();

    // The text with each invalid UTF-8 sequence replaced by U+FFFD, as the labels show it.
    static std::string validUTF8(const char* text);
    // The words of a text split at every single whitespace character; runs give empty words.
    static std::vector<std::string> splitWords(const std::string& text);
    // The bubble's text: the words wrapped at kLineLength code points, a word of more than
    // kLineLength cut into kWordPiece-point pieces; the space after a line's last word stays.
    static std::string wrapText(const std::string& text);

    static eng::Node* showEmoticon(eng::Node* scene, int index, const eng::Vec2& at);
    static eng::Node* showText(eng::Node* scene, const std::string& text, const eng::Rect& seatBox);
};
