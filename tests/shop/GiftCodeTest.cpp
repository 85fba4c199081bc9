// The gift-code dialog over the lobby with the real local server: the parts it is built from, what
// the accept button sends (trimmed, at most 11 bytes), the server's answers for a good code, the
// same code again and a code it does not know, and the one open dialog the answers reach.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CBaseServer.h"
#include "CUserInfo.h"
#include "Command.pb.h"
#include "DlgMgr.h"
#include "GiftCodeUI.h"
#include "ShopSettingsFixture.h"
#include "base/AutoreleasePool.h"
#include "ui/Button.h"
#include "ui/EditBox.h"
#include "ui/UtilEffects.h"

namespace {

class GiftCodeTest : public ShopSettingsFixture {
  protected:
    GiftCodeUI* openGiftCode() {
        GiftCodeUI* dialog = GiftCodeUI::create();
        if (dialog) DlgMgr::getInstance()->showDlg(dialog, kZOrderDialog, false, true);
        return dialog;
    }
    static eng::ui::EditBox* box(GiftCodeUI* dialog) {
        return dynamic_cast<eng::ui::EditBox*>(dialog->getChildByTag(GiftCodeUI::kTagEditBox));
    }
    static std::string status(GiftCodeUI* dialog) {
        auto* label = dynamic_cast<eng::Label*>(dialog->getChildByTag(GiftCodeUI::kTagStatus));
        return label ? label->getString() : "<no status>";
    }
    // Types into the box as the keyboard would.
    static void type(GiftCodeUI* dialog, const std::string& typed) {
        eng::ui::EditBox* input = box(dialog);
        input->setText("");
        ASSERT_TRUE(input->openKeyboard());
        input->insertText(typed);
        input->closeKeyboard();
    }
    // Taps accept and lets the answer come back.
    void accept() {
        testsupport::ScreenDriver driver;
        ASSERT_TRUE(driver.tap(GiftCodeUI::kNameAccept));
        frames(4);  // delivered after 0.05 s, answered at once
    }
    void typeAndAccept(GiftCodeUI* dialog, const std::string& typed) {
        type(dialog, typed);
        accept();
    }
    static bool fireworksOn(eng::Node* node) {
        for (eng::Node* child : node->getChildren())
            if (child->getLocalZOrder() == kFireworkZ) return true;
        return false;
    }
};

}  // namespace

// Its parts: the background scaled (not the dialog), the status label empty, the box of 800 x 100
// taking 12 capitals on one line, and the accept button at the foot.
TEST_F(GiftCodeTest, TheDialogHoldsAnEmptyStatusAndATwelveCharacterBox) {
    reachLobby();
    GiftCodeUI* dialog = openGiftCode();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog, GiftCodeUI::instance);
    EXPECT_FLOAT_EQ(1.0f, dialog->getScale());
    const eng::Size picture = util_getSprite(Constants::ASS_BG_MSGBOX)->getContentSize();
    EXPECT_EQ(eng::Size(picture.width, std::max(picture.height, GiftCodeUI::kMinHeight)) *
                  Constants::CONST_SCALE_DLG,
              dialog->getContentSize());
    EXPECT_EQ("", status(dialog));
    eng::ui::EditBox* input = box(dialog);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(eng::Size(800, 100), input->getContentSize());
    EXPECT_EQ(12, input->getMaxLength());
    EXPECT_EQ(eng::ui::EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS, input->getInputFlag());
    EXPECT_EQ(eng::ui::EditBox::InputMode::SINGLE_LINE, input->getInputMode());
    EXPECT_EQ(eng::ui::EditBox::KeyboardReturnType::DONE, input->getReturnType());
    EXPECT_EQ(dialog, input->getDelegate());
    testsupport::ScreenDriver driver;
    auto* accept = dynamic_cast<eng::ui::Button*>(driver.find(GiftCodeUI::kNameAccept));
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(util_getText("accept"), accept->getTitleText());
}

// What leaves: the code trimmed at both ends with inner runs of white space made one space, and
// only when that is 1 to 11 bytes; otherwise "giftcodeInvalid" at once and nothing is sent.
TEST_F(GiftCodeTest, TheCodeIsTrimmedAndSentOnlyUpToElevenBytes) {
    struct Case {
        const char* typed;
        const char* sent;  // null: refused locally
    };
    const Case cases[] = {
        {"  AB   CD ", "AB CD"},     {"ABCDEFGHIJK", "ABCDEFGHIJK"},  // 11 characters
        {"ABCDEFGHIJKL", nullptr},    // 12: the box takes them, the code is refused
        {"ABCDEFGHIJKLMN", nullptr},  // cut to 12 by the box
        {" A\t\tB ", "A B"},         {"", nullptr},
        {"    ", nullptr},
    };
    reachLobby();
    GiftCodeUI* dialog = openGiftCode();
    ASSERT_NE(dialog, nullptr);
    auto sent = watchEncoded<CommandNotifyMyGiftCode>(CommandNotifyMyGiftCode_fields);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        sent->clear();
        type(dialog, c.typed);
        const std::string held = box(dialog)->getText();
        accept();
        if (c.sent) {
            ASSERT_EQ(1u, sent->size());
            EXPECT_EQ(kCmdNotifyMyGiftCode, sent->front().cmdId);
            EXPECT_STREQ(c.sent, sent->front().code);
        } else {
            EXPECT_TRUE(sent->empty());
        }
        // Every code here is unknown to the server: the answer (or the local check) says so.
        EXPECT_EQ(util_getText("giftcodeInvalid"), status(dialog));
        EXPECT_EQ(held, box(dialog)->getText()) << "the typed text stays for correction";
    }
}

// A code the server knows: the box is emptied, the short amount shown, the player's record asked
// for again (his chips on the bar follow) and fireworks play on the lobby. The same code again
// fails and keeps the text; a daily code works once.
TEST_F(GiftCodeTest, AGoodCodeCreditsOnceAndTheSameCodeAgainFails) {
    reachLobby();
    ASSERT_NE(CBaseServer::instance, nullptr);
    const std::string code = CBaseServer::instance->genGlobalGiftCode();
    const int64_t value = CBaseServer::instance->getGlobalGiftCode().value;
    ASSERT_GT(value, 0);
    const int64_t money = GlobalVar::myInfo->money;
    GiftCodeUI* dialog = openGiftCode();
    ASSERT_NE(dialog, nullptr);
    auto myInfoRequests = watchEncoded<CommandRequestMyInfo>(CommandRequestMyInfo_fields);

    typeAndAccept(dialog, " " + code + " ");
    EXPECT_EQ("", box(dialog)->getText());
    std::string shown = util_getText("giftcodeOK");
    util_replace(shown, "@money", util_moneyShorten(value));
    EXPECT_EQ(shown, status(dialog));
    EXPECT_EQ(1u, myInfoRequests->size());
    EXPECT_TRUE(fireworksOn(GlobalVar::curScene));
    frames(4);
    EXPECT_EQ(money + value, GlobalVar::myInfo->money) << "the record came back with the chips";

    typeAndAccept(dialog, code);
    EXPECT_EQ(util_getText("giftcodeInvalid"), status(dialog));
    EXPECT_EQ(code, box(dialog)->getText());
    EXPECT_EQ(money + value, GlobalVar::myInfo->money);

    // A daily code works once: it leaves its list.
    const std::string daily = CBaseServer::instance->genDailyGiftCode();
    typeAndAccept(dialog, daily);
    EXPECT_EQ("", box(dialog)->getText());
    typeAndAccept(dialog, daily);
    EXPECT_EQ(util_getText("giftcodeInvalid"), status(dialog));
    EXPECT_EQ(daily, box(dialog)->getText());
}

// The dispatcher's answers: a refusal shows the error, a success of 0 chips counts as a success,
// and an answer while no dialog is open is dropped.
TEST_F(GiftCodeTest, AnswersReachOnlyTheOpenDialog) {
    reachLobby();
    GiftCodeUI* dialog = openGiftCode();
    ASSERT_NE(dialog, nullptr);
    box(dialog)->setText("TET2026");
    CommandNotifyGiftCodeResult answer = CommandNotifyGiftCodeResult_init_zero;
    answer.cmdId = kCmdNotifyGiftCodeResult;
    answer.redeemed = false;
    answer.chips = 5000;
    deliver(answer, CommandNotifyGiftCodeResult_fields);
    EXPECT_EQ(util_getText("giftcodeInvalid"), status(dialog));
    EXPECT_EQ("TET2026", box(dialog)->getText());

    answer.redeemed = true;
    answer.chips = 0;
    deliver(answer, CommandNotifyGiftCodeResult_fields);
    std::string shown = util_getText("giftcodeOK");
    util_replace(shown, "@money", util_moneyShorten(0));
    EXPECT_EQ(shown, status(dialog));
    EXPECT_EQ("", box(dialog)->getText());

    testsupport::ScreenDriver driver;
    driver.back();
    frames(1);
    EXPECT_EQ(nullptr, GiftCodeUI::instance) << "the closed dialog is gone";
    answer.chips = 7000;
    deliver(answer, CommandNotifyGiftCodeResult_fields);  // dropped, nothing to show it on
    EXPECT_FALSE(CLIENT::ClientHooks::get().giftCodeResult(1));
}

// The instance is the dialog built last; the destruction of any gift-code dialog clears it.
TEST_F(GiftCodeTest, TheInstanceIsTheLastBuiltUntilOneIsDestroyed) {
    reachLobby();
    GiftCodeUI* first = GiftCodeUI::create();
    ASSERT_NE(first, nullptr);
    first->retain();
    GiftCodeUI* second = GiftCodeUI::create();
    ASSERT_NE(second, nullptr);
    second->retain();
    eng::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(second, GiftCodeUI::instance);
    first->release();  // the older one goes
    EXPECT_EQ(nullptr, GiftCodeUI::instance);
    second->release();
}
