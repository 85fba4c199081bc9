// The seats panel's player display: name and avatar, table money, bet and its chip, the chip
// rule and chip groups, the dealer and owner icons, the seat box and the small-screen test.
#include "ChairFixture.h"
#include "resources/FileUtils.h"
#include "resources/TextureCache.h"

namespace {

// Feeds one seat at a time with names, money, bets and pictures and compares the nodes the panel
// makes for them. The updateUserInfo overloads do most of the work: two strings set name and
// avatar, two 64-bit numbers set money and bet, and a bool sets the dealer. Labels hang on the
// panel and avatars on its root widget, each found by a base tag plus a number worked out from the
// seat. Empty or negative values are expected to remove a node, not to leave it blank. The avatar
// tests also count cached textures, so a picture that is replaced or dropped must release its own.
class ChairUIPlayerTest : public ChairFixture {
  protected:
    // Seats 3 and 5 are taken besides the player's own because the dealer icon stands differently
    // at each of them.
    void table() {
        open("pokerChair", 7, 0, 2);
        panel->updateAllPlayerPos(0);
        seat(0, 1, "me", 500000);
        seat(3, 13, "three", 200000);
        seat(5, 15, "five", 200000);
    }
    // Gives the encoded file as raw bytes, the form createAvatar takes; the caller checks that
    // they are not empty.
    std::vector<unsigned char> picture(const char* name) {
        return eng::FileUtils::getInstance()->getDataFromFile(name);
    }
};

TEST_F(ChairUIPlayerTest, LongNamesAreShortened) {
    table();
    struct Case {
        const char* name;
        const char* shown;
    };
    // Length counts in code points, not bytes: "Hoàng Lan" is nine code points but ten bytes in
    // UTF-8, and a byte count would cut it. From ten on, the first eight are kept and three dots
    // added.
    const Case cases[] = {
        {"Nguyễn Văn", "Nguyễn V..."},  // ten code points
        {"Hoàng Lan", "Hoàng Lan"},     // nine are shown whole
        {"Lan", "Lan"},
        {"ABCDEFGHIJKL", "ABCDEFGH..."},
    };
    for (const Case& c : cases) {
        // The avatar "0" means no change of picture, so just the name is at work here.
        panel->updateUserInfo(3, c.name, "0");
        EXPECT_EQ(labelText(ChairUI::TAG_NAME + 3), c.shown) << c.name;
        EXPECT_EQ(panel->seatName[3], c.name) << "the seat keeps the whole name";
    }
    panel->updateUserInfo(3, "", "0");
    EXPECT_EQ(child(ChairUI::TAG_NAME + 3), nullptr);
}

TEST_F(ChairUIPlayerTest, TheSeatKeepsItsOwnCopyOfTheName) {
    table();
    std::string name = "Temporary";
    panel->updateUserInfo(3, name.c_str(), "0");
    // The panel was given a pointer into this string. Had it stored the pointer, the name read
    // below could no longer be relied on.
    name.assign(200, 'x');  // the player record's text changes or goes
    // Chair 7 is one past the last of seven, which makes the player a watcher. Moving the base
    // from 0 to 2 then shifts each seat by 7 + 0 - 2 = 5, so seat 3 goes to (3 + 5) % 7 = 1.
    room->myChair = 7;
    panel->updateAllPlayerPos(2);
    EXPECT_EQ(panel->seatName[1], "Temporary");
    EXPECT_EQ(labelText(ChairUI::TAG_NAME + 1), "Temporary");
}

TEST_F(ChairUIPlayerTest, ChipPicturesByAmount) {
    struct Case {
        int64_t amount;
        int chip;
    };
    // An upper limit belongs to the lower chip: 1000 still gives chip 0 and 1001 gives chip 1, and
    // likewise at 5000, 50000 and 100000. The last amount, 2 to the power of 40, would become 0
    // and give chip 0 if it were cut to 32 bits.
    const Case cases[] = {{-5000, 0}, {0, 0},      {1000, 0},   {1001, 1},
                          {5000, 1},  {5001, 2},   {10001, 3},  {50000, 3},
                          {50001, 4}, {100000, 4}, {100001, 5}, {int64_t{1} << 40, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(ChairUI::chipIndex(c.amount), c.chip) << c.amount;
        EXPECT_EQ(ChairUI::chipPicture(c.amount), "ico_chip_card" + std::to_string(c.chip)) << c.amount;
    }
}

TEST_F(ChairUIPlayerTest, MoneyAndBetLabels) {
    table();
    // The int64_t braces choose the money and bet overload; the other overloads take strings or a
    // bool.
    panel->updateUserInfo(3, int64_t{1500000}, int64_t{6000});
    EXPECT_EQ(labelText(ChairUI::TAG_MONEY + 3), "$" + util_moneyShorten(1500000));
    // Bet labels and bet chips use two tags per seat, so seat 3 is found at 2 * 3 = 6.
    EXPECT_EQ(labelText(ChairUI::TAG_BET + 6), "$" + util_moneyShorten(6000));
    EXPECT_TRUE(widget("betBg3")->isVisible());
    eng::Node* chip = child(ChairUI::TAG_BET_CHIP + 6);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(frameOf(chip), "ico_chip_card2.png");
    panel->updateUserInfo(3, int64_t{1400000}, int64_t{60000});
    EXPECT_EQ(frameOf(chip), "ico_chip_card4.png") << "the same chip, its picture changed";

    for (int64_t none : {int64_t{0}, int64_t{-1}}) {
        // The bet is laid again in each round, so that the second value too has something to
        // remove.
        panel->updateUserInfo(3, int64_t{1400000}, int64_t{6000});
        panel->updateUserInfo(3, int64_t{1400000}, none);
        EXPECT_EQ(child(ChairUI::TAG_BET + 6), nullptr) << none;
        EXPECT_EQ(child(ChairUI::TAG_BET_CHIP + 6), nullptr) << none;
        EXPECT_FALSE(widget("betBg3")->isVisible()) << none;
    }
    panel->updateUserInfo(3, int64_t{-1}, int64_t{-1});
    EXPECT_EQ(child(ChairUI::TAG_MONEY + 3), nullptr);

    // An empty seat stores no money and shows no bet, whatever is passed.
    panel->updateUserInfo(2, int64_t{777}, int64_t{50});
    // The -1 is the mark of no money, and it must survive the 777 passed in.
    EXPECT_EQ(panel->seatMoney[2], -1);
    EXPECT_EQ(child(ChairUI::TAG_MONEY + 2), nullptr);
    EXPECT_EQ(child(ChairUI::TAG_BET + 4), nullptr);
}

TEST_F(ChairUIPlayerTest, ChipGroupsFadeOverTheirLastSecond) {
    open("pokerChair", 7, 0, 2);
    // A negative lifetime keeps the group for good; the other one lives for 3 s.
    eng::Node* lasting = ChairUI::createMoneyLabel(25000, -1);
    eng::Node* brief = ChairUI::createMoneyLabel(25000, 3.0f);
    scene->addChild(lasting);
    scene->addChild(brief);
    ASSERT_EQ(brief->getChildrenCount(), 3u);
    // 25000 lies between 10001 and 50000, which is chip 3.
    EXPECT_EQ(frameOf(brief->getChildren()[2]), "ico_chip_card3.png");
    seconds(1.9f);
    EXPECT_EQ(brief->getChildren()[0]->getOpacity(), 255) << "not fading before 2 s";
    seconds(0.6f);
    // The waits add up to 2.5 s here, halfway through the fade that runs from 2 to 3 s.
    EXPECT_LT(brief->getChildren()[0]->getOpacity(), 255);
    EXPECT_EQ(brief->getParent(), scene);
    seconds(0.6f);
    EXPECT_EQ(lasting->getParent(), scene);
    bool found = false;
    // The group may already be destroyed, so its pointer is compared with the scene's children and
    // never followed.
    for (eng::Node* node : scene->getChildren()) found |= node == brief;
    EXPECT_FALSE(found) << "gone after 3 s";
}

TEST_F(ChairUIPlayerTest, TheDealerIconStandsBesideItsSeat) {
    table();
    eng::Node* icon = child(ChairUI::TAG_DEALER);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isVisible());
    for (int s : {0, 3, 5}) {
        SCOPED_TRACE(s);
        panel->updateUserInfo(s, true);
        eng::ui::Widget* frame = widget("avaNo" + std::to_string(s));
        // The half sizes are cut to whole numbers before the offsets are added, and the exact
        // comparison below depends on it: a width of 301 would count as 150, not 150.5.
        const float w = static_cast<int>(frame->getContentSize().width / 2);
        const float h = static_cast<int>(frame->getContentSize().height / 2);
        const eng::Vec2 at = frame->getPosition();
        eng::Vec2 expected;
        // Seat 3 has the icon near the bottom of its right side, seat 5 near the top of its left
        // side, and the others tested near the top of their right side.
        if (s == 3)
            expected = at + eng::Vec2(w + 20, 90 - h);
        else if (s == 5)
            expected = at + eng::Vec2(-w - 20, h - 50);
        else
            expected = at + eng::Vec2(w + 20, h - 50);
        EXPECT_EQ(icon->getPosition(), expected);
        EXPECT_TRUE(icon->isVisible());
        EXPECT_EQ(panel->dealerSeat, s);
    }
    // The loop left seat 5 as the dealer, so clearing seat 3 must not touch the icon.
    panel->updateUserInfo(3, false);
    EXPECT_TRUE(icon->isVisible()) << "only the dealer's own seat hides it";
    panel->updateUserInfo(5, false);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(panel->dealerSeat, 5) << "kept until the end of the game";
}

TEST_F(ChairUIPlayerTest, TheOwnerIconFollowsTheOwner) {
    table();
    panel->updateRoomOwner(3);
    eng::Node* icon = child(ChairUI::TAG_OWNER);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    eng::ui::Widget* frame = widget("avaNo3");
    const eng::Size size = frame->getContentSize();
    // The point is measured from the frame's anchor, 30 in from the right edge and 15 down from
    // the top. It goes through world space because the frame and the icon have different parents.
    const eng::Vec2 corner =
        frame->convertToWorldSpaceAR(eng::Vec2(size.width / 2 - 30, size.height / 2 - 15));
    EXPECT_EQ(icon->getPosition(), panel->convertToNodeSpace(corner)) << "by the frame's top right corner";
    panel->updateRoomOwner(-1);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(panel->ownerSeat, -1);
}

TEST_F(ChairUIPlayerTest, AvatarsArePlacedAndReplaced) {
    table();
    panel->updateUserInfo(3, "three", "avt_05.png");
    eng::Node* picture = rootChild(ChairUI::TAG_AVATAR + 3);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), widget("avaNo3")->getPosition() + eng::Vec2(1, 3));
    // The picture is scaled to 278 by 278 on screen, whatever its own size.
    EXPECT_NEAR(picture->getBoundingBox().size.width, 278.0f, 0.01f);
    EXPECT_NEAR(picture->getBoundingBox().size.height, 278.0f, 0.01f);
    const size_t textures = eng::TextureCache::getInstance()->getTextureCount();

    panel->updateUserInfo(3, "three", "0");
    EXPECT_EQ(rootChild(ChairUI::TAG_AVATAR + 3), picture) << "\"0\" keeps the picture";
    panel->updateUserInfo(3, "three", "avt_06.png");
    EXPECT_NE(rootChild(ChairUI::TAG_AVATAR + 3), nullptr);
    // One texture was loaded and one released, so an equal count shows that no old avatar piles up
    // in the cache.
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), textures) << "the old texture went";
    // An empty avatar removes the picture, unlike "0", which keeps it.
    panel->updateUserInfo(3, "", "");
    EXPECT_EQ(rootChild(ChairUI::TAG_AVATAR + 3), nullptr);
    EXPECT_EQ(child(ChairUI::TAG_NAME + 3), nullptr);
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), textures - 1);

    // A destroyed panel takes its pictures' textures with it.
    panel->updateUserInfo(5, "five", "avt_08.png");
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), textures);
    panel->destroy();
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), textures - 1);
    // The panel was destroyed above, so the pointer must not be used again.
    panel = nullptr;
}

TEST_F(ChairUIPlayerTest, ALatePictureIsDropped) {
    table();
    const std::vector<unsigned char> bytes = picture("avt_07.png");
    ASSERT_FALSE(bytes.empty());
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    const unsigned length = static_cast<unsigned>(bytes.size());
    // The number of the current visit goes along with each picture; one that arrives with another
    // number belongs to a room the player has since left.
    const int visit = GlobalVar::myData.roomRandom;

    panel->createAvatar(data, length, ChairUI::TAG_AVATAR + 3, 3, visit + 1);
    EXPECT_EQ(rootChild(ChairUI::TAG_AVATAR + 3), nullptr) << "from an earlier visit";
    panel->setUid(3, static_cast<unsigned>(-1));
    panel->createAvatar(data, length, ChairUI::TAG_AVATAR + 3, 3, visit);
    EXPECT_EQ(rootChild(ChairUI::TAG_AVATAR + 3), nullptr) << "the seat emptied";
    GlobalVar::myData.inRoom = false;
    panel->createAvatar(data, length, ChairUI::TAG_AVATAR + 5, 5, visit);
    EXPECT_EQ(rootChild(ChairUI::TAG_AVATAR + 5), nullptr) << "the player left the room";
    GlobalVar::myData.inRoom = true;
    const char junk[] = "not a picture";
    panel->createAvatar(junk, sizeof(junk), ChairUI::TAG_AVATAR + 5, 5, visit);
    EXPECT_EQ(rootChild(ChairUI::TAG_AVATAR + 5), nullptr);
    // The same bytes are accepted once room, visit and seat all match, so the refusals above came
    // from those conditions and not from the data.
    panel->createAvatar(data, length, ChairUI::TAG_AVATAR + 5, 5, visit);
    EXPECT_NE(rootChild(ChairUI::TAG_AVATAR + 5), nullptr);
}

TEST_F(ChairUIPlayerTest, ReloadingAvatarsRedrawsTheSeatedPlayers) {
    table();
    SUserLoginData data{};
    data.userName = "bot_5";
    data.avatar = "avt_09.png";
    CUserInfo bot(data);
    bot.displayName = "";
    room->users[5].user = &bot;
    room->users[5].status = 3;
    panel->reloadAvatars();
    EXPECT_EQ(labelText(ChairUI::TAG_NAME + 5), "bot_5") << "the user name when there is no display name";
    EXPECT_NE(rootChild(ChairUI::TAG_AVATAR + 5), nullptr);
    // The record lives on this test's stack, so the room must let go of it before the function
    // ends.
    room->users[5].user = nullptr;
    room->users[5].status = -1;
}

TEST_F(ChairUIPlayerTest, ASeatsParticleEffectStandsByItsFrame) {
    table();
    const size_t before = panel->getRootWidget()->getChildrenCount();
    panel->showParticle(3, "sitEff.plist", "ico_square", 0, -200, false, eng::Color4F::WHITE,
                        eng::Color4F::WHITE);
    ASSERT_EQ(panel->getRootWidget()->getChildrenCount(), before + 1);
    eng::Node* effect = nullptr;
    // showParticle hands nothing back to the test, so the new node is picked out by its z order,
    // 101.
    for (eng::Node* node : panel->getRootWidget()->getChildren())
        if (node->getLocalZOrder() == 101) effect = node;
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getPosition(), widget("avaNo3")->getPosition() + eng::Vec2(0, -200));
    panel->showParticle(9, "sitEff.plist", "ico_square", 0, 0, false, eng::Color4F::WHITE,
                        eng::Color4F::WHITE);
    EXPECT_EQ(panel->getRootWidget()->getChildrenCount(), before + 1) << "no such seat";
}

TEST_F(ChairUIPlayerTest, TheSeatBoxIsTheFrameInWorldSpace) {
    table();
    // At a scale of 1 a box left in the panel's own units could pass unnoticed; at 0.5 the world
    // size is half the local one.
    panel->setScale(0.5f);
    const eng::Rect box = panel->getChairBoundingBox(3);
    eng::ui::Widget* frame = widget("avaNo3");
    EXPECT_FLOAT_EQ(box.size.width, frame->getBoundingBox().size.width * 0.5f);
    EXPECT_FLOAT_EQ(box.size.height, frame->getBoundingBox().size.height * 0.5f);
    EXPECT_EQ(box.origin, panel->getRootWidget()->convertToWorldSpace(frame->getBoundingBox().origin));
    EXPECT_EQ(panel->getChairBoundingBox(9).size.width, 0) << "no such seat";
}

TEST_F(ChairUIPlayerTest, SmallScreens) {
    open("talaChair", 4, 0);
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    // 240 by 320 counts as small and 320 by 480 no longer does, so the limit lies somewhere
    // between them.
    view->setFrameSize(240, 320);
    EXPECT_TRUE(panel->arrangeForSmallScreen());
    view->setFrameSize(320, 480);
    EXPECT_FALSE(panel->arrangeForSmallScreen());
}

TEST_F(ChairUIPlayerTest, TallScreensLiftTheJackpot) {
    open("pokerChair", 7, 0, 2);
    const float y = widget("imgJackpotLight")->getPositionY();
    const float title = widget("imgJackpot")->getPositionY();
    const float h = panel->getContentSize().height;
    panel->setScale(0.5f);
    // The shift is given in the parent's units. At a scale of 0.5 the jackpot must move 40 / 0.5 =
    // 80 in the panel's own units, while the content height grows by the plain 40.
    panel->shiftTop(40);
    EXPECT_FLOAT_EQ(widget("imgJackpotLight")->getPositionY(), y + 80);
    EXPECT_FLOAT_EQ(widget("imgJackpot")->getPositionY(), title + 80);
    EXPECT_FLOAT_EQ(panel->getContentSize().height, h + 40);
}

}  // namespace
