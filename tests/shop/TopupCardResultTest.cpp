// The scratch-card answer: the local server credits only an amount above 100000, every other
// answer is a failure with its own text; the result comes back into the open window, three
// failures in a row close it with the penalty message, a success resets the count, and an
// answer after the window closed is still credited and shown in a message box. Touches beside
// the window close it, once an edit has begun only at the second.
#include "TopupFixture.h"
#include "UtilText.h"

namespace {

class CardResultTest : public TopupFixture {
  protected:
    // The service's answer, as the downloader hands it over.
    static void answer(const std::string& body) {
        TopupCardWindow::onRequestCardOffline(body.data(), body.size());
    }
    static eng::Vec2 besideTheWindow() { return eng::Vec2(30.0f, 30.0f); }
};

TEST_F(CardResultTest, OnlyAnAmountAbove100000IsCredited) {
    struct Case {
        const char* body;
        bool credited;
        const char* text;  // part of the result text
    };
    const Case cases[] = {
        {"100001", true, "Nạp thành công "},
        {"100000", false, "Nạp thất bại: lỗi không xác định."},
        {"1", false, "Nạp thất bại: lỗi hệ thống."},
        {"2", false, "Nạp thất bại: loại thẻ không hợp lệ."},
        {"3", false, "Nạp thất bại: thẻ không hợp lệ."},
        {"4", false, "Nạp thất bại: lỗi cổng thanh toán."},
        {"5", false, "Nạp thất bại: lỗi nhà mạng."},
        {"6", false, "Nạp thất bại: lỗi nhà mạng."},
        {"-1", false, "Nạp thất bại: lỗi không xác định."},
        {"-5000000000", false, "Nạp thất bại: lỗi không xác định."},
        {"0", false, "Nạp thất bại: lỗi không xác định."},
        {"", false, "Nạp thất bại: lỗi không xác định."},
        {"OK", false, "Nạp thất bại: lỗi không xác định."},
        {"9999999999", false, "Nạp thất bại: lỗi không xác định."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        TopupCardWindow* window = showCard(0);
        ASSERT_NE(window, nullptr);
        const int64_t server = serverMoney();
        const int64_t client = GlobalVar::myInfo->money;
        answer(c.body);
        const int64_t credit = c.credited ? std::stoll(c.body) : 0;
        EXPECT_EQ(serverMoney(), server + credit);
        EXPECT_EQ(GlobalVar::myInfo->money, client + credit);
        EXPECT_NE(message(window).find(c.text), std::string::npos) << message(window);
        if (c.credited) {
            EXPECT_EQ(message(window), "Nạp thành công " + util_moneyShorten(credit) + " Chip!");
        }
        EXPECT_TRUE(boxTexts().empty()) << "an open window shows the result itself";
        window->removeFromParent();
        frames(1);
    }
}

TEST_F(CardResultTest, ASuccessEmptiesTheBoxesAndWakesTheInputs) {
    TopupCardWindow* window = showCard(1);
    ASSERT_NE(window, nullptr);
    type(box(window, TopupCardWindow::kTagSerial), "1111");
    type(box(window, TopupCardWindow::kTagPin), "2222");
    answer("7");
    EXPECT_EQ(window->getAttemptsLeft(), 2);
    answer("250000");
    EXPECT_EQ(window->getAttemptsLeft(), 3);
    EXPECT_EQ(window->getSerial(), "");
    EXPECT_EQ(window->getPin(), "");
    EXPECT_EQ(box(window, TopupCardWindow::kTagSerial)->getText(), "");
    EXPECT_EQ(box(window, TopupCardWindow::kTagPin)->getText(), "");
    eng::ui::Button* send = button(window, TopupCardWindow::kTagSend);
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(send->getColor(), eng::Color3B::WHITE);
    EXPECT_TRUE(box(window, TopupCardWindow::kTagSerial)->isEnabled());
}

TEST_F(CardResultTest, ThreeFailuresInARowCloseWithThePenalty) {
    TopupCardWindow* window = showCard(2);
    ASSERT_NE(window, nullptr);
    // Two failures, a success, two failures: still open.
    for (const char* body : {"1", "2", "150000", "3", "4"}) answer(body);
    frames(1);
    ASSERT_TRUE(isShown(window));
    EXPECT_EQ(window->getAttemptsLeft(), 1);
    EXPECT_TRUE(button(window, TopupCardWindow::kTagSend)->isEnabled());

    answer("5");
    EXPECT_EQ(TopupCardWindow::currentWindow, nullptr);
    EXPECT_FALSE(isShown(window));
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], util_getText("penaltyCard"));
    MsgBox* penalty = topDialog<MsgBox>();
    ASSERT_NE(penalty, nullptr);
    EXPECT_EQ(penalty->getLocalZOrder(), kZOrderTopup);
    frames(2);  // the window is released at the end of the frame, without a fault

    // A new window starts again with three attempts.
    TopupCardWindow* again = showCard(2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getAttemptsLeft(), 3);
}

TEST_F(CardResultTest, AnAnswerAfterTheWindowClosedIsStillCreditedInAMessageBox) {
    TopupCardWindow* window = showCard(0);
    ASSERT_NE(window, nullptr);
    window->removeFromParent();
    frames(1);
    EXPECT_EQ(TopupCardWindow::currentWindow, nullptr);
    const int64_t server = serverMoney();
    answer("300000");
    EXPECT_EQ(serverMoney(), server + 300000);
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Nạp thành công " + util_moneyShorten(300000) + " Chip!");
}

TEST_F(CardResultTest, TheFirstTouchBesideTheWindowClosesIt) {
    TopupCardWindow* window = showCard(0);
    ASSERT_NE(window, nullptr);
    // Begins beside it and ends on it: stays.
    touch(besideTheWindow(), centreOf(window->getChildByTag(TopupCardWindow::kTagMessage)));
    frames(1);
    EXPECT_TRUE(isShown(window));
    // Begins on it and ends beside it: not its listener's touch.
    touch(centreOf(window->getChildByTag(TopupCardWindow::kTagMessage)), besideTheWindow());
    frames(1);
    EXPECT_TRUE(isShown(window));
    EXPECT_TRUE(eng::LogCapture::contains("^^^^^^^ close -1"));
    touch(besideTheWindow(), besideTheWindow());
    frames(1);
    EXPECT_FALSE(isShown(window));
    EXPECT_EQ(TopupCardWindow::currentWindow, nullptr);
}

TEST_F(CardResultTest, AfterAnEditBeganTheSecondTouchBesideItCloses) {
    TopupCardWindow* window = showCard(0);
    ASSERT_NE(window, nullptr);
    type(box(window, TopupCardWindow::kTagPin), "123");
    EXPECT_EQ(window->getCloseCountdown(), 2);
    touch(besideTheWindow(), besideTheWindow());
    frames(1);
    EXPECT_TRUE(isShown(window));
    EXPECT_TRUE(eng::LogCapture::contains("^^^^^^^ close 1"));
    touch(besideTheWindow(), besideTheWindow());
    frames(1);
    EXPECT_FALSE(isShown(window));
}

}  // namespace
