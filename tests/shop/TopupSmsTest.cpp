// The SMS top-up: the carriers' price buttons with their exact texts, the gateway's text for
// each price and player, one message per tap handed to the platform (a tap while a send is
// pending sends nothing more), the manual window when the platform cannot send, and no send
// at all in a build that names no gateway.
#include <utility>
#include <vector>

#include "TopupFixture.h"

namespace {

// Checks the SMS top-up from the composed text to the windows the player sees, with a scripted
// platform send in place of the real one. The fixture gives the window a gateway number and a
// handler that stores each message in a shared list, and the tests tap prices and read that list.
// What the handler answers picks the road: true leaves the price window pending for a while, false
// opens the manual window. An empty gateway number stops the tap before the platform is asked.
constexpr const char* kSendSignature = "(Ljava/lang/String;Ljava/lang/String;)Z";
constexpr const char* kShortCode = "8077";

TEST(SmsTexts, TheGatewayTextForEachCarrierAndRow) {
    struct Case {
        int type;
        int row;
        const char* login;
        const char* text;
    };
    // Viettel's text has the full amount ahead of the code, the other two have thousands joined to
    // the keyword. Row 4 for Viettel gives "MW 50000 ZQ4 NAP fabc", and row 5 for Mobiphone gives
    // "MW ZQ4 NAP100 fabc". The last word is the login letter followed directly by the name, "f" +
    // "abc".
    const Case cases[] = {
        {TopupSmsWindow::kMobiphone, 0, "u", "MW ZQ4 NAP10 uabc"},
        {TopupSmsWindow::kVinaphone, 0, "u", "MW ZQ4 NAP10 uabc"},
        {TopupSmsWindow::kViettel, 0, "u", "MW 10000 ZQ4 NAP uabc"},
        {TopupSmsWindow::kMobiphone, 5, "f", "MW ZQ4 NAP100 fabc"},
        {TopupSmsWindow::kViettel, 4, "f", "MW 50000 ZQ4 NAP fabc"},
        {TopupSmsWindow::kVinaphone, 3, "f", "MW ZQ4 NAP30 fabc"},
        {TopupSmsWindow::kViettel, 5, "u", "MW 100000 ZQ4 NAP uabc"},
    };
    for (const Case& c : cases) EXPECT_EQ(TopupSmsWindow::composeText(c.type, c.row, c.login, "abc"), c.text);
    // Rows run from 0 to 5, so 6 is the first one out of range and yields an empty text.
    EXPECT_EQ(TopupSmsWindow::composeText(0, 6, "u", "abc"), "");
    EXPECT_EQ(TopupSmsWindow::carrierName(1), "Vinaphone");
}

class SmsTest : public TopupFixture {
  protected:
    void SetUp() override {
        TopupFixture::SetUp();
        // The number is static and outlives a test, and one test clears it, so it is set anew each
        // time.
        TopupSmsWindow::shortCode() = kShortCode;
        answerSends(true);
    }
    // The platform's sendSMS records each message and answers `sent`.
    void answerSends(bool sent, std::function<void()> during = nullptr) {
        // A second call replaces the handler but keeps the messages already stored, so counts run
        // on through a whole test.
        platform::JavaBridge::getInstance()->setHandler(
            platform::JavaBridge::kActivityClass, "sendSMS", kSendSignature,
            [this, sent, during](const eng::ValueVector& args) {
                sends.emplace_back(args.at(0).asString(), args.at(1).asString());
                // Runs after the message is stored but before the send returns, which lets a test
                // act in the middle of the platform's call.
                if (during) during();
                return eng::Value(sent);
            });
    }
    static eng::ui::Button* price(TopupSmsWindow* window, int row) {
        return button(window, TopupSmsWindow::kTagPrice + row);
    }
    std::string player() const { return GlobalVar::myInfo->loginType + GlobalVar::myInfo->userName; }

    std::vector<std::pair<std::string, std::string>> sends;
};

TEST_F(SmsTest, VinaphoneOffersFivePricesTheOthersSix) {
    const char* const titles[] = {"NT 10K đ", "NT 15K đ", "NT 20K đ", "NT 30K đ", "NT 50K đ", "NT 100K đ"};
    for (int type = 0; type < TopupSmsWindow::kSmsTypeCount; ++type) {
        SCOPED_TRACE(type);
        TopupSmsWindow* window = showSms(type);
        ASSERT_NE(window, nullptr);
        const int expected = type == TopupSmsWindow::kVinaphone ? 5 : 6;
        int found = 0;
        for (int row = 0; row < TopupSmsWindow::kRowCount; ++row) {
            eng::ui::Button* button = price(window, row);
            // A price the carrier does not offer has no button at all, so null is a valid answer
            // here.
            if (!button) continue;
            ++found;
            EXPECT_EQ(button->getTitleText(), titles[row]);
        }
        EXPECT_EQ(found, expected);
        // The count alone would not tell which price is missing; this pins it to the last row,
        // 100K.
        EXPECT_EQ(price(window, 5) != nullptr, type != TopupSmsWindow::kVinaphone);
        window->removeFromParent();
    }
    // Types 0 to 2 are valid, and the values just outside on either side create no window.
    EXPECT_EQ(TopupSmsWindow::create(3), nullptr);
    EXPECT_EQ(TopupSmsWindow::create(-1), nullptr);
}

TEST_F(SmsTest, ATapSendsTheRowsTextToTheShortCodeAndOpensNothing) {
    TopupSmsWindow* window = showSms(TopupSmsWindow::kViettel);
    ASSERT_NE(window, nullptr);
    tap(price(window, 4));
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].first, kShortCode);
    EXPECT_EQ(sends[0].second, "MW 50000 ZQ4 NAP " + player());
    // Gives a window opened by mistake a frame to appear before the checks.
    frames(1);
    EXPECT_EQ(topDialog<TopupSmsWindow>(), window) << "the price window stays on top, nothing opened";
    EXPECT_TRUE(boxTexts().empty());
}

// A tap while the platform still has the message (during its call, or right after it) sends
// nothing more; once the send is over the next tap sends again.
TEST_F(SmsTest, ATapWhileASendIsPendingSendsNothingMore) {
    TopupSmsWindow* window = showSms(TopupSmsWindow::kMobiphone);
    ASSERT_NE(window, nullptr);
    // The second tap comes from inside the send, so the window has to be marked pending before it
    // calls the platform. Calling the touch handler directly tests the window's own guard, even
    // where a disabled button would swallow the tap.
    answerSends(true,
                [window] { window->onBtTouch(price(window, 1), eng::ui::Widget::TouchEventType::ENDED); });
    tap(price(window, 0));
    ASSERT_EQ(sends.size(), 1u) << "a tap during the platform's call";
    EXPECT_TRUE(window->isSendPending());
    // The nested tap is dropped here, so each send from now on can add only one message.
    answerSends(true);
    frames(2);
    tap(price(window, 0));
    tap(price(window, 5));
    window->onBtTouch(price(window, 2), eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(sends.size(), 1u) << "taps right after the send";
    EXPECT_TRUE(eng::LogCapture::contains("still being sent"));

    // The pending state ends by itself after its set time; the extra second is slack for the wait.
    ASSERT_TRUE(
        runUntil([window] { return !window->isSendPending(); }, TopupSmsWindow::kSendPendingSeconds + 1));
    EXPECT_TRUE(price(window, 0)->isEnabled());
    tap(price(window, 5));
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[1].second, "MW ZQ4 NAP100 " + player());
}

TEST_F(SmsTest, AFailedSendOpensTheManualWindowWithTextAndNumber) {
    answerSends(false);
    // The longest and the shortest price are both tried, because the coin's place depends on the
    // text before it: x is 745 for 100K and 715 for 10K.
    for (const int row : {5, 0}) {
        SCOPED_TRACE(row);
        TopupSmsWindow* window = showSms(TopupSmsWindow::kMobiphone);
        ASSERT_NE(window, nullptr);
        tap(price(window, row));
        frames(1);
        TopupSmsManWindow* manual = topDialog<TopupSmsManWindow>();
        ASSERT_NE(manual, nullptr);
        EXPECT_EQ(manual->getLocalZOrder(), kZOrderTopup);
        // A failed send clears the pending state at once, without the wait that follows a
        // successful one.
        EXPECT_FALSE(window->isSendPending()) << "nothing was sent";
        eng::Node* coin = manual->getChildByTag(TopupSmsManWindow::kTagCoin);
        EXPECT_EQ(coin->getPositionX(), row == 5 ? 745.0f : 715.0f);
        // On the instruction's last line, the one with the "=".
        auto* steps = dynamic_cast<eng::Label*>(manual->getChildByTag(TopupSmsManWindow::kTagInstruction));
        // The label's position is taken as its top edge, so subtracting the height gives the
        // bottom of its last line. With a top at 400, a height of 120 and lines of 60, the coin
        // must lie between 280 and 340.
        const float lastLineBottom = steps->getPositionY() - steps->getContentSize().height;
        EXPECT_GT(coin->getPositionY(), lastLineBottom);
        EXPECT_LT(coin->getPositionY(), lastLineBottom + steps->getLineHeight());
        const TopupSmsWindow::Row& r = TopupSmsWindow::kRows[row];
        auto text = [manual](int tag) {
            return dynamic_cast<eng::Label*>(manual->getChildByTag(tag))->getString();
        };
        EXPECT_EQ(text(TopupSmsManWindow::kTagInstruction),
                  std::string("Vui lòng nhắn tin từ dt Mobiphone chính xác nội dung\nsau để nạp ") +
                      r.shortPrice + " đ =       " + r.shortChips);
        // The list grows with each row tried, so the newest entry is the message that has just
        // failed.
        EXPECT_EQ(text(TopupSmsManWindow::kTagText), sends.back().second);
        EXPECT_EQ(text(TopupSmsManWindow::kTagNumber), std::string("Gửi ") + kShortCode);

        tap(manual->getChildByTag(TopupSmsManWindow::kTagAccept));
        frames(1);
        EXPECT_EQ(topDialog<TopupSmsWindow>(), window) << "closing the manual window leaves the prices";
        window->removeFromParent();
        frames(1);
    }
}

TEST_F(SmsTest, ABuildWithoutAGatewaySendsNothing) {
    TopupSmsWindow::shortCode().clear();
    TopupSmsWindow* window = showSms(TopupSmsWindow::kViettel);
    ASSERT_NE(window, nullptr);
    tap(price(window, 0));
    frames(1);
    EXPECT_TRUE(sends.empty());
    // The bridge's own record is empty too, so the platform was not even asked, unlike in a failed
    // send.
    EXPECT_TRUE(platform::JavaBridge::getInstance()->callsOf("sendSMS").empty());
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], util_getText("smsUnavailable"));
    EXPECT_TRUE(eng::LogCapture::contains("names no SMS gateway"));
}

}  // namespace
