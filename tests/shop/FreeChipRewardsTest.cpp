// The one-time free chips for inviting, sharing and rating, with the social plug-in and the
// Android layer's stand-ins answering and the real local server paying.
#include <ctime>
#include <string>
#include <vector>

#include "CGameConfig.h"
#include "FreeChipRewards.h"
#include "RewardsFixture.h"

using platform::SocialPlugin;

namespace {

class FreeChipRewardsTest : public RewardsFixture {
  protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        openLobby();
    }
    // Frames until the platform's answer and the server's record have arrived.
    void settle() { frames(6); }
    int requestsOf(SocialPlugin::Kind kind) const {
        int n = 0;
        for (const SocialPlugin::Request& request : social()->getRequests())
            if (request.kind == kind) ++n;
        return n;
    }
    static std::string toList(int n) {
        std::string list;
        for (int i = 0; i < n; ++i) list += (i ? ",\"" : "\"") + std::to_string(1000 + i) + "\"";
        return "{\"request\":\"77\",\"to\":[" + list + "]}";
    }
};

}  // namespace

// Only an answer naming at least five invited friends in an array "to" pays; anything else is
// "not enough friends" and sends no claim. The one that pays moves the balance by the reward.
TEST_F(FreeChipRewardsTest, AnInvitationPaysOnlyForFiveInvitedFriends) {
    asSocialLogin();
    const int64_t before = money();
    const struct {
        const char* what;
        std::string answer;
    } refused[] = {
        {"four friends", toList(4)},
        {"no friends", toList(0)},
        {"\"to\" an object", "{\"to\":{\"0\":\"1\",\"1\":\"2\",\"2\":\"3\",\"3\":\"4\",\"4\":\"5\"}}"},
        {"\"to\" a number", "{\"to\":5}"},
        {"no \"to\"", "{\"request\":\"77\"}"},
        {"not JSON", "to: 1, 2, 3, 4, 5"},
        {"empty", ""},
        {"an array itself", "[\"1\",\"2\",\"3\",\"4\",\"5\"]"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        social()->script(SocialPlugin::Kind::APP_REQUEST, "", 0, c.answer);
        EXPECT_TRUE(doInviteFriends());
        settle();
        EXPECT_EQ(topBoxText(), textOf("notInviteEnoughFriend"));
        EXPECT_TRUE(claims.empty());
        EXPECT_FALSE(GlobalVar::myInfo->rewardFlags[kRewardInvited]);
        closeDialogs();
    }
    EXPECT_EQ(money(), before);

    social()->script(SocialPlugin::Kind::APP_REQUEST, "", 0, toList(5));
    EXPECT_TRUE(doInviteFriends());
    frames(1);  // the answer: the flag is set on the client as the claim goes
    EXPECT_TRUE(GlobalVar::myInfo->rewardFlags[kRewardInvited]);
    settle();
    EXPECT_EQ(topBoxText(), textOf("updateMoneyLater"));
    EXPECT_EQ(claims, std::vector<int>{3});
    EXPECT_EQ(money(), before + CGameConfig::getInstance()->inviteReward);
    EXPECT_TRUE(GlobalVar::myInfo->rewardFlags[kRewardInvited]) << "the server's record confirms it";

    // What went to the platform: the title and message texts, only friends without the game.
    const SocialPlugin::Request& request = social()->getRequests().back();
    EXPECT_EQ(request.kind, SocialPlugin::Kind::APP_REQUEST);
    EXPECT_EQ(request.params.at("title"), textOf("inviteFriendMin"));
    EXPECT_EQ(request.params.at("message"), textOf("inviteDesc"));
    EXPECT_EQ(request.params.at("filters"), "app_non_users");

    // Taken: the box says so and nothing goes to the platform or the server.
    closeDialogs();
    const size_t asked = social()->getRequests().size();
    EXPECT_FALSE(doInviteFriends());
    settle();
    EXPECT_EQ(topBoxText(), textOf("alreadyReward"));
    EXPECT_EQ(social()->getRequests().size(), asked);
    EXPECT_EQ(claims.size(), 1u);
}

// A failed invitation pays nothing; an expired social session is logged in again, whatever the
// player answers, and its box does not go away by a touch beside it.
TEST_F(FreeChipRewardsTest, AFailedInvitationPaysNothingAndAnExpiredSessionLogsInAgain) {
    asSocialLogin();
    social()->script(SocialPlugin::Kind::APP_REQUEST, "", 3, "dialog closed");
    EXPECT_TRUE(doInviteFriends());
    settle();
    EXPECT_EQ(topBoxText(), textOf("notSuccess"));
    closeDialogs();

    social()->script(SocialPlugin::Kind::APP_REQUEST, "", 190, FreeChipRewards::kExpiredSession);
    EXPECT_TRUE(doInviteFriends());
    settle();
    MsgBox* box = topBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), textOf("sessionFBExpired"));
    tapAt(eng::Vec2(20, 20));  // beside the box
    EXPECT_EQ(topBox(), box) << "a touch beside it does not close it";
    EXPECT_TRUE(claims.empty());

    const int logins = requestsOf(SocialPlugin::Kind::LOGIN);
    box->onAnswer(false);
    EXPECT_EQ(social()->getLogoutCount(), 1) << "the stored social login is forgotten";
    EXPECT_EQ(requestsOf(SocialPlugin::Kind::LOGIN), logins + 1) << "an interactive login starts";
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("hasLoginFB", false));
    EXPECT_TRUE(runUntil([] { return current<LoginScene>() != nullptr; })) << "off the local server";
    EXPECT_TRUE(claims.empty());
}

// A share pays unless the platform reports an error or the player cancelled; an empty answer
// with code 0 is a share. The link points at the download page, stamped with the time.
TEST_F(FreeChipRewardsTest, AShareReportedWithoutErrorPaysOnceACancelledOneDoesNot) {
    asSocialLogin();
    social()->setPresentableDialogs({"shareLink"});
    const int64_t before = money();
    const struct {
        int code;
        const char* answer;
    } refused[] = {
        {0, FreeChipRewards::kShareCancelled},
        {-1, ""},
        {2, "{\"post_id\":\"1\"}"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.answer);
        social()->script(SocialPlugin::Kind::DIALOG, "", c.code, c.answer);
        EXPECT_TRUE(doShareLink());
        settle();
        EXPECT_EQ(topBoxText(), textOf("notSuccess"));
        topBox()->onAnswer(true);  // its answer does nothing
        EXPECT_TRUE(claims.empty());
        EXPECT_FALSE(GlobalVar::myInfo->rewardFlags[kRewardShared]);
    }
    EXPECT_EQ(money(), before);

    const long long sentAt = static_cast<long long>(std::time(nullptr));
    social()->script(SocialPlugin::Kind::DIALOG, "", 0, "");
    EXPECT_TRUE(doShareLink());
    settle();
    EXPECT_EQ(topBoxText(), textOf("updateMoneyLater"));
    EXPECT_EQ(claims, std::vector<int>{2});
    EXPECT_EQ(money(), before + CGameConfig::getInstance()->shareReward);
    EXPECT_TRUE(GlobalVar::myInfo->rewardFlags[kRewardShared]);

    // The share dialog carries the link alone.
    const SocialPlugin::Request& request = social()->getRequests().back();
    EXPECT_EQ(request.target, "shareLink");
    EXPECT_EQ(request.params.count("name"), 0u);
    EXPECT_EQ(request.params.count("description"), 0u);
    const std::string link = request.params.at("link");
    const std::string marker = std::string(FreeChipRewards::kSharePath) + "?ref=";
    const size_t at = link.find(marker);
    ASSERT_NE(at, std::string::npos) << link;
    EXPECT_EQ(link.compare(0, 4, "http"), 0) << link;
    const long long stamp = std::stoll(link.substr(at + marker.size()));
    EXPECT_GE(stamp, sentAt);
    EXPECT_LE(stamp, sentAt + 5);

    closeDialogs();
    EXPECT_FALSE(doShareLink());
    settle();
    EXPECT_EQ(topBoxText(), textOf("alreadyReward"));
    EXPECT_EQ(claims.size(), 1u);
}

// Rating claims at once and opens the store page; a second tap says "rated" and sends nothing.
TEST_F(FreeChipRewardsTest, RatingClaimsOnceAndASecondTapSendsNothing) {
    const int64_t before = money();
    java()->clearCalls();
    EXPECT_TRUE(doRateApp());
    EXPECT_TRUE(GlobalVar::myInfo->rewardFlags[kRewardRated]) << "spent before the answer";
    ASSERT_EQ(java()->callsOf("rateApp").size(), 1u);
    EXPECT_EQ(java()->callsOf("rateApp")[0].args.at(0).asString(), "com.telvaresk.qorvaOff");
    settle();
    EXPECT_EQ(claims, std::vector<int>{1});
    EXPECT_EQ(money(), before + CGameConfig::getInstance()->rateAppReward);
    EXPECT_EQ(dialogs()->getCurrentDlg(), nullptr) << "rating shows no box of its own";

    EXPECT_FALSE(doRateApp());
    settle();
    EXPECT_EQ(topBoxText(), textOf("rated"));
    EXPECT_EQ(claims.size(), 1u);
    EXPECT_EQ(java()->callsOf("rateApp").size(), 1u);
    EXPECT_EQ(money(), before + CGameConfig::getInstance()->rateAppReward);
}

// Without a player record nothing is asked of anyone.
TEST_F(FreeChipRewardsTest, WithoutAPlayerRecordNothingIsAsked) {
    CUserInfo* me = GlobalVar::myInfo;
    GlobalVar::myInfo = nullptr;
    const struct {
        bool (*operation)();
        const char* key;
    } cases[] = {{doInviteFriends, "alreadyReward"}, {doShareLink, "alreadyReward"}, {doRateApp, "rated"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(c.operation());
        EXPECT_EQ(topBoxText(), textOf(c.key));
        closeDialogs();
    }
    GlobalVar::myInfo = me;
    settle();
    EXPECT_TRUE(claims.empty());
    EXPECT_EQ(requestsOf(SocialPlugin::Kind::DIALOG) + requestsOf(SocialPlugin::Kind::APP_REQUEST), 0);
    EXPECT_TRUE(java()->callsOf("rateApp").empty());
}

// A guest who taps the invite or share item sees the social-login box with its picture button
// and no text buttons; the picture leaves the local server and starts the social login, keeping
// the stored one; a touch beside the box only closes it.
TEST_F(FreeChipRewardsTest, AGuestIsOfferedTheSocialLoginInstead) {
    const struct {
        const char* what;
        bool (*operation)();
    } cases[] = {{"invite", doInviteFriends}, {"share", doShareLink}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(GlobalVar::myInfo->loginType, "u");
        EXPECT_FALSE(c.operation());
        frames(1);
        MsgBox* box = topBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getText(), textOf("notFBLogin"));
        EXPECT_FALSE(box->hasTwoButtons());
        tapAt(eng::Vec2(20, 20));
        EXPECT_EQ(dialogs()->getCurrentDlg(), nullptr) << "closed by a touch beside it";
        EXPECT_NE(current<LobbyScene>(), nullptr) << "and nothing else";
    }
    EXPECT_EQ(requestsOf(SocialPlugin::Kind::DIALOG) + requestsOf(SocialPlugin::Kind::APP_REQUEST), 0);
    EXPECT_EQ(requestsOf(SocialPlugin::Kind::LOGIN), 0);

    // The picture button, tapped where it is drawn (the platform's login still open).
    social()->hold(SocialPlugin::Kind::LOGIN);
    EXPECT_FALSE(doShareLink());
    frames(1);
    MsgBox* box = topBox();
    ASSERT_NE(box, nullptr);
    auto* picture = dynamic_cast<eng::ui::Button*>(box->getChildByTag(MsgBox::kTagAccept));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->getTitleText().empty());
    tapAt(centreOf(picture));
    EXPECT_EQ(social()->getPendingCount(SocialPlugin::Kind::LOGIN), 1u) << "the social login starts";
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("hasLoginFB", false));
    EXPECT_EQ(social()->getLogoutCount(), 0) << "the stored social login stays";
    frames(2);
    EXPECT_NE(current<LobbyScene>(), nullptr) << "still here while the social network has not answered";
    ASSERT_TRUE(social()->answerPending(SocialPlugin::Kind::LOGIN, 0, ""));
    EXPECT_TRUE(runUntil([] { return current<LoginScene>() != nullptr; }))
        << "off the local server once ready";
    EXPECT_TRUE(claims.empty());
}
