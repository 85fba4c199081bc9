/*
 * Turns a chat message into a short-lived node at the sender's seat. showForChair checks the seat,
 * showChat chooses between emoticon and text by looking for the marker, and showEmoticon or
 * showText builds the node and adds it to the scene. The scene owns the node and its last action
 * removes it, so callers must not keep the returned pointer. Text is repaired by validUTF8 before
 * it reaches the unchecked UTF-8 helpers, which depend on that order. What cannot be shown gives a
 * null pointer.
 */
#include "ChatBubble.h"

#include <utf8.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "ChairUI.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Animation.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"

namespace {

// These are all ASCII bytes, which never occur inside a multi-byte UTF-8 character, so splitting
// at them leaves valid text valid.
bool isChatSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Code points of a valid UTF-8 text.
int codePoints(const std::string& text) {
    // The unchecked call trusts the lead bytes; a cut-off last character would carry it past the
    // end of the text.
    return static_cast<int>(utf8::unchecked::distance(text.begin(), text.end()));
}

// The first n code points of a valid UTF-8 text, and what follows them.
std::string::size_type prefixBytes(const std::string& text, int n) {
    // The result is in bytes, for substr and erase: for "éa" and n = 1 it is 2. When n exceeds the
    // text, it is the full length.
    auto it = text.begin();
    for (int i = 0; i < n && it != text.end(); ++i) utf8::unchecked::next(it);
    return static_cast<std::string::size_type>(it - text.begin());
}

bool emoAtlasLoaded() {
    return eng::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(
        std::string(Constants::ASS_TEX_EMO) + Constants::ASS_SUFFIX_DATA);
}

// Entry index of a settings list, as a number; 0 when the entry is not there.
float listEntry(const char* key, int index) {
    const eng::ValueVector list = util_getConfig(key).asValueVector();
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].asFloat()
                                                               : 0.0f;
}

}  // namespace

// Counts characters after repair, so a replaced broken sequence counts too, as the replacement
// mark.
int _lenUTF(const char* text) {
    if (!text) return 0;
    return codePoints(ChatBubble::validUTF8(text));
}

std::string ChatBubble::validUTF8(const char* text) {
    std::string out;
    if (!text) return out;
    utf8::replace_invalid(text, text + std::strlen(text), std::back_inserter(out));
    return out;
}

// True means only that the marker is there. The number may still be out of range, which
// showEmoticon checks.
bool ChatBubble::parseEmoticon(const char* text, int* index) {
    if (!text || !std::strstr(text, Constants::CONST_CHAT_EMO)) return false;
    // The senders put the marker first; a typed text may hold it anywhere, and then whatever
    // follows its first three bytes is read, as atoi would. A number beyond int reads as -1 (no
    // emoticon) instead of overflowing.
    long n = 0;
    // Reading from the fourth byte needs a text longer than three; a shorter one keeps n at 0, the
    // first emoticon.
    if (std::strlen(text) > 3) {
        // strtol sets errno on overflow but never clears it, so an old ERANGE would spoil a good
        // number. The INT_MAX and INT_MIN tests matter where long is wider than int.
        errno = 0;
        n = std::strtol(text + 3, nullptr, 10);
        if (errno == ERANGE || n > INT_MAX || n < INT_MIN) n = -1;
    }
    if (index) *index = static_cast<int>(n);
    return true;
}

int ChatBubble::emoticonCount() {
    // showEmoticon reads both lists at the same index, so the shorter one sets the count: 10 times
    // and 8 scales give 8.
    const size_t times = util_getConfig("emoFrameTime").asValueVector().size();
    const size_t scales = util_getConfig("emoScales").asValueVector().size();
    return static_cast<int>(times < scales ? times : scales);
}

// Runs of blanks give empty words: "a", two spaces, "b" becomes "a", "", "b", and wrapText then
// restores both spaces. The result has at least one entry, even for an empty text.
std::vector<std::string> ChatBubble::splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string::size_type start = 0;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        if (!isChatSpace(text[i])) continue;
        words.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    words.push_back(text.substr(start));
    return words;
}

// Fills lines greedily, counting characters and not bytes. With a limit of 10, "hello world" puts
// "hello " at 6; adding 5 would make 11, so "world" starts a new line. Tabs and line breaks in the
// input come out as spaces.
std::string ChatBubble::wrapText(const std::string& text) {
    const std::vector<std::string> words = splitWords(validUTF8(text.c_str()));
    std::string out;
    int line = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string word = words[i];
        const bool last = i + 1 == words.size();
        for (;;) {
            const int c = codePoints(word);
            if (line + c <= kLineLength) {
                out += word;
                line += c;
                if (!last) {
                    out += ' ';
                    ++line;
                }
                break;
            }
            // The same word is tried again on the fresh line. As line is now 0, the next pass
            // either fits it or goes on to the cutting, so the loop ends.
            if (line > 0) {
                out += '\n';
                line = 0;
                continue;
            }
            // Alone on its line and still too long: cut it into pieces of their own lines.
            while (codePoints(word) > kLineLength) {
                // kWordPiece must be above 0, or the word would never get shorter. With a limit of
                // 10 and pieces of 8, a word of 20 leaves 12, then 4.
                const std::string::size_type cut = prefixBytes(word, kWordPiece);
                out += word.substr(0, cut) + '\n';
                word.erase(0, cut);
            }
            out += word + ' ';
            // The remainder's line stays open, so the next word may join it; the 1 is the space
            // just added.
            line = codePoints(word) + 1;
            break;
        }
    }
    return out;
}

eng::Node* ChatBubble::showForChair(eng::Node* scene, ChairUI* panel, const char* text, int chair) {
    if (!panel || !scene) return nullptr;
    // Without a room there are no seats, so each chair is refused. The check comes before cChair
    // and the box lookup use the number.
    const int seats = GlobalVar::room ? GlobalVar::room->getMaxUser() : 0;
    if (chair < 0 || chair >= seats) {
        eng::log("chat: a message for chair %d, not a seat of this table, is not shown", chair);
        return nullptr;
    }
    return showChat(scene, text, panel->getChairBoundingBox(panel->cChair(chair)));
}

eng::Node* ChatBubble::showChat(eng::Node* scene, const char* text, const eng::Rect& seatBox) {
    if (!scene || !text) return nullptr;
    const eng::Vec2 centre(seatBox.getMidX(), seatBox.getMidY());
    int index = 0;
    if (parseEmoticon(text, &index)) return showEmoticon(scene, index, centre);
    return showText(scene, text, seatBox);
}

eng::Node* ChatBubble::showEmoticon(eng::Node* scene, int index, const eng::Vec2& at) {
    const bool animated = emoAtlasLoaded();
    const int count = animated ? emoticonCount() : kMaxEmoticons;
    // kMaxEmoticons caps the index in both modes, even when the settings lists are longer.
    if (index < 0 || index >= count || index >= kMaxEmoticons) {
        eng::log("chat: emoticon %d is not one of the %d emoticons; nothing shown", index, count);
        return nullptr;
    }
    // Picture names count from 1 while the index counts from 0, so index 0 uses the name ending in
    // 1.
    const std::string picture = std::string(Constants::ASS_ICO_EMO) + std::to_string(index + 1);
    eng::Sprite* sprite = nullptr;
    if (animated) {
        sprite = eng::Sprite::create();
        std::vector<eng::SpriteFrame*> frames = util_getSpriteFrames(picture + "_@", "@", 0);
        if (!frames.empty()) {
            eng::Animation* animation =
                eng::Animation::createWithSpriteFrames(frames, listEntry("emoFrameTime", index));
            sprite->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
        }
        // Gives back the references that came with the frames. This must follow the creation of
        // the animation, which by then holds its own.
        for (eng::SpriteFrame* frame : frames) frame->release();
        // A separate action beside the endless animation, since a sequence would never get past a
        // RepeatForever.
        sprite->runAction(eng::Sequence::create(eng::DelayTime::create(kEmoticonSeconds),
                                                eng::FadeOut::create(kFadeSeconds),
                                                eng::RemoveSelf::create()));
        sprite->setScale(listEntry("emoScales", index));
    } else {
        if (!util_checkHasFrameName(picture)) return nullptr;
        sprite = util_getSprite(picture);
        // Up and its reverse make one bob that ends where it began, so repeats do not drift.
        eng::MoveBy* up = eng::MoveBy::create(kBobSeconds, eng::Vec2(0.0f, kBobHeight));
        sprite->runAction(
            eng::Sequence::create(eng::Repeat::create(eng::Sequence::create(up, up->reverse()), kBobTimes),
                                  eng::RemoveSelf::create()));
    }
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sprite->setPosition(at);
    scene->addChild(sprite, kZEmoticon);
    util_playSound(Constants::ASS_SND_EMOTICON, false);
    return sprite;
}

eng::Node* ChatBubble::showText(eng::Node* scene, const std::string& text, const eng::Rect& seatBox) {
    if (!util_checkHasFrameName(Constants::ASS_ICO_TEXT_BUBBLE)) return nullptr;
    eng::Sprite* bubble = util_getSprite(Constants::ASS_ICO_TEXT_BUBBLE);
    eng::Label* label = eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, wrapText(text),
                                                     eng::TextHAlignment::CENTER, kLabelWidth);
    label->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    label->setColor(eng::Color3B::BLACK);

    // The bubble opens towards the middle of the screen, so it never leaves it.
    const eng::Size screen = util_getScreenSize();
    // The box's lower left corner decides, not its centre: on a screen 1920 wide, a box starting
    // at 900 counts as left.
    const bool left = seatBox.origin.x < screen.width / 2;
    const bool upper = seatBox.origin.y > screen.height / 2;
    bubble->setFlippedX(left);
    bubble->setFlippedY(upper);
    // For an upper seat the bubble hangs down from the seat's centre, and the label's y is negated
    // to follow it. Both positions are relative to the container.
    bubble->setAnchorPoint(eng::Vec2(0.0f, upper ? 1.0f : 0.0f));
    bubble->setPosition(eng::Vec2(left ? kBubbleLeftX : kBubbleRightX, 0.0f));
    label->setPosition(eng::Vec2(left ? kLabelLeftX : kLabelRightX, upper ? -kLabelY : kLabelY));

    eng::Node* container = eng::Node::create();
    // The fade takes the bubble and its text with it.
    container->setCascadeOpacityEnabled(true);
    container->addChild(bubble);
    container->addChild(label);
    container->setPosition(eng::Vec2(seatBox.getMidX(), seatBox.getMidY()));
    scene->addChild(container, kZText);
    container->runAction(eng::Sequence::create(
        eng::DelayTime::create(kTextSeconds), eng::FadeOut::create(kFadeSeconds), eng::RemoveSelf::create()));
    return container;
}
