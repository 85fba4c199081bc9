// What a player sees of table chat, drawn by the software canvas in both languages: a text bubble
// and an emoticon over seats, the open emoticon grid and the open chat panel. Pixel probes where
// the Parts place them; the PNGs stay in the build tree.
#include <memory>
#include <string>

#include "ChatBt.h"
#include "ChatFixture.h"
#include "Emoticons.h"
#include "MessengerCombo.h"
#include "events/EventDispatcher.h"
#include "nodes/LayerColor.h"
#include "nodes/Sprite.h"
#include "resources/UserDefault.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"

namespace {

const char* const kLanguages[] = {"vn", "en"};

using testsupport::brightness;

bool isCream(const eng::Color4B& c) {
    return c.r > 220 && c.g > 220 && c.b > 200;
}
bool isInk(const eng::Color4B& c) {
    return brightness(c) < 60;
}
bool isYellow(const eng::Color4B& c) {
    return c.r > 200 && c.g > 150 && c.b < 110;
}
// The faces are yellow, the angry ones orange.
bool isFace(const eng::Color4B& c) {
    return c.r > 200 && c.g > 90 && c.b < 110;
}
bool isGlyph(const eng::Color4B& c) {
    return brightness(c) < 180;
}

// How many probes of the rectangle (every 4 units) pass the test.
template <typename Test>
int count(const eng::SoftwareCanvas& canvas, const eng::Rect& rect, Test test) {
    int n = 0;
    for (float x = rect.origin.x; x < rect.getMaxX(); x += 4)
        for (float y = rect.origin.y; y < rect.getMaxY(); y += 4)
            if (test(canvas.getPixelAt(eng::Vec2(x, y)))) ++n;
    return n;
}

}  // namespace

class ChatPictureTest : public ChatFixture {
  protected:
    void SetUp() override {
        ChatFixture::SetUp();
        loadEmoticons();
        // A dark table top, so what chat draws stands out.
        table->addChild(eng::LayerColor::create(eng::Color4B(10, 40, 30, 255)), -1);
    }
    // An avatar where a seat is, as the seats panel would draw it.
    eng::Rect seat(float x, float y) {
        eng::Sprite* avatar = util_getSprite(Constants::ASS_ICO_AVATAR);
        avatar->setPosition(eng::Vec2(x, y));
        table->addChild(avatar, 1);
        const eng::Size size = avatar->getContentSize();
        return eng::Rect(x - size.width / 2, y - size.height / 2, size.width, size.height);
    }
    std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name) {
        auto canvas = eng::SoftwareCanvas::create(1280, 720);
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return canvas;
        EXPECT_TRUE(canvas->renderRunningScene());
        canvas->savePng(std::string(VANTO_TEST_OUTPUT) + "/" + name);
        return canvas;
    }
    void tapAt(const eng::Vec2& p) {
        eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
        d->injectTouchBegan(0, p);
        d->injectTouchEnded(0, p);
        frames(1);
    }
};

TEST_F(ChatPictureTest, ABubbleOverTheBottomSeatAndAnEmoticonOverAnother) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        const std::string line = util_getConfig("chatPreset").asValueVector()[5].asString();
        const eng::Rect bottom = seat(1600, 240);
        const eng::Rect upper = seat(700, 1150);
        ASSERT_NE(ChatBubble::showChat(table, line.c_str(), bottom), nullptr);
        ASSERT_NE(ChatBubble::showChat(table, "~!#3", upper), nullptr);
        frames(4);
        auto canvas = render(std::string("chat_bubble_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);
        // The right half: the bubble rises left of the seat's centre, its text 216 above it.
        EXPECT_GT(count(*canvas, eng::Rect(1600 - 310, 240 + 100, 380, 220), isCream), 4500) << "the bubble";
        EXPECT_EQ(count(*canvas, eng::Rect(1600 - 300, 240 + 10, 200, 70), isCream), 0)
            << "only its tail goes down";
        EXPECT_GT(count(*canvas, eng::Rect(1600 - 127 - 160, 240 + 216 - 40, 320, 80), isInk), 30)
            << "its text";
        EXPECT_EQ(count(*canvas, eng::Rect(1600 + 100, 240 + 60, 200, 300), isCream), 0)
            << "nothing right of it";
        // The emoticon over the upper seat's centre, as large as the avatar.
        EXPECT_GT(count(*canvas, eng::Rect(700 - 60, 1150 - 60, 120, 120), isYellow), 400) << "the emoticon";
        EXPECT_EQ(count(*canvas, eng::Rect(700 - 60, 1150 - 300, 120, 120), isYellow), 0);
        table->removeAllChildren();
        table->addChild(eng::LayerColor::create(eng::Color4B(10, 40, 30, 255)), -1);
    }
}

TEST_F(ChatPictureTest, TheOpenEmoticonGridAndTheOpenChatPanel) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        MessengerCombo* combo = MessengerCombo::create();
        combo->setPosition(eng::Vec2(1000, 0));
        combo->setVisible(true);
        table->addChild(combo, 5);
        frames(1);
        tapAt(combo->getEmoticons()->convertToWorldSpace(eng::Vec2(30, 30)));
        ASSERT_NE(combo->getEmoticons()->getPicker(), nullptr);
        frames(2);
        auto canvas = render(std::string("chat_emoticons_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);
        // The grid, 5 x 5 cells of 230 units at the right edge: every cell holds its emoticon.
        for (int n = 0; n < 25; ++n) {
            const float x = 2560 - 1150 + (n % 5) * 230 + 115, y = (n / 5) * 230 + 115;
            EXPECT_GT(count(*canvas, eng::Rect(x - 60, y - 60, 120, 120), isFace), 300) << "emoticon " << n;
        }
        EXPECT_EQ(count(*canvas, eng::Rect(2560 - 1150 - 200, 200, 150, 800), isFace), 0)
            << "nothing left of it";

        tapAt(combo->getChatBt()->convertToWorldSpace(eng::Vec2(30, 30)));
        ASSERT_NE(combo->getChatBt()->getChatPanel()->getParent(), nullptr);
        frames(2);
        canvas = render(std::string("chat_panel_") + lang + ".png");
        ASSERT_NE(canvas, nullptr);
        // The panel on the left: the cream input field at its foot with its placeholder in ink,
        // the send button beside it, the ready-made lines above in white.
        EXPECT_GT(count(*canvas, eng::Rect(60, 50, 600, 80), isCream), 1500) << "the input field";
        EXPECT_GT(count(*canvas, eng::Rect(60, 50, 600, 80), isGlyph), 20) << "its placeholder";
        EXPECT_GT(count(*canvas, eng::Rect(1300, 40, 240, 88), isYellow), 500) << "the send button";
        EXPECT_GT(count(*canvas, eng::Rect(80, 1200, 600, 200),
                        [](const eng::Color4B& c) { return brightness(c) > 200; }),
                  40)
            << "the first ready-made line";
        combo->removeFromParent();
        frames(1);
    }
}
