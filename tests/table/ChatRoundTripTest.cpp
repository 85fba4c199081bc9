// Chat through the real local server: what the chat buttons send is echoed to the table, as the
// bots' chat is, for the local player's chair.
#include <utf8.h>

#include <string>

#include "ChatBt.h"
#include "Constants.h"
#include "Emoticons.h"
#include "MessengerCombo.h"
#include "UtilAsset.h"
#include "client/ClientFixture.h"
#include "events/EventDispatcher.h"
#include "ui/ExEditBox.h"

// Sends chat through a live local server and checks what comes back. The fixture logs in, joins a
// game server and a room, then hangs a messenger combo on the table that has become the current
// scene. Each test sends through that combo and waits for the recording table to note the echoed
// line. The room has to be joined first, because the table and the player's chair exist only after
// that.
class ChatRoundTripTest : public ClientFixture {
  protected:
    void SetUp() override {
        ClientFixture::SetUp();
        const std::string assets = std::string(VANTO_ASSETS_DIR) + "/";
        eng::FileUtils::getInstance()->setSearchPaths(
            {assets + "@4x/", assets + "shared/", std::string(VANTO_RESOURCES) + "/"});
        eng::Director::getInstance()->setContentScaleFactor(1.0f);
        loginToLobby();
        joinGameServer(1);
        ASSERT_TRUE(runUntil([] { return current<VantoRooms>() != nullptr; }));
        current<VantoRooms>()->sendQJoinRoom();
        ASSERT_TRUE(runUntil([] { return GlobalVar::room && current<RecordingTable>(); }));
        ASSERT_LT(GlobalVar::room->myChair, GlobalVar::room->getMaxUser()) << "seated";
        for (const char* atlas : {Constants::ASS_TEX_BASE, Constants::ASS_TEX_TABLE, Constants::ASS_TEX_EMO})
            ASSERT_TRUE(util_loadTexAtl(atlas, false));
        table = current<RecordingTable>();
        combo = MessengerCombo::create();
        combo->setVisible(true);
        table->addChild(combo, 5);
        frames(1);
    }
    // The table records a call as "chat <chair> <text>", so emoticon 5 from chair 2 is awaited as
    // "chat 2 ~!#5". False means the 2.0f limit ran out first.
    bool echoed(const std::string& text) {
        const std::string call = "chat " + std::to_string(GlobalVar::room->myChair) + " " + text;
        return runUntil([&] { return table->saw(call); }, 2.0f);
    }
    // The centre is taken in the node's own space and converted, so a nested node is hit wherever
    // its parents stand.
    void tap(eng::Node* node) {
        const eng::Vec2 at = node->convertToWorldSpace(
            eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
        d->injectTouchBegan(0, at);
        d->injectTouchEnded(0, at);
        frames(1);
    }

    RecordingTable* table = nullptr;
    MessengerCombo* combo = nullptr;
};

TEST_F(ChatRoundTripTest, AnEmoticonAndATypedLineComeBackForThePlayersChair) {
    tap(combo->getEmoticons());
    ASSERT_NE(combo->getEmoticons()->getPicker(), nullptr);
    tap(combo->getEmoticons()->getPicker()->getChildByName("emo5"));
    EXPECT_TRUE(echoed("~!#5"));

    // The outer spaces must go and the inner run of three shrink to one.
    combo->getChatBt()->getEditBox()->setText("  xin   chào ");
    combo->getChatBt()->_sendChatMsg();
    EXPECT_TRUE(echoed("xin chào"));
}

TEST_F(ChatRoundTripTest, ATextLongerThanTheFieldArrivesCutOnACharacterBoundary) {
    std::string text;
    // Each character takes 3 bytes in UTF-8, so the 255 bytes kept are exactly 85 whole
    // characters.
    for (int i = 0; i < 100; ++i) text += "ạ";  // 300 bytes
    ASSERT_TRUE(MessengerCombo::sendChat(text));
    EXPECT_TRUE(echoed(text.substr(0, 255)));
    const std::string cut = text.substr(0, 255);
    EXPECT_TRUE(utf8::is_valid(cut.begin(), cut.end()));
}
