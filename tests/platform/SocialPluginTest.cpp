/*
 * Drives the social plugin through login, graph, dialog and app requests without a network. A test
 * first scripts an answer or puts a kind on hold, then sends the request with a callback, and runs
 * a frame of the director to have queued answers delivered. Account data set beforehand shows up
 * only after a login succeeds. The plugin also keeps a list of the requests it received, which the
 * tests read back.
 */
#include <gtest/gtest.h>

#include "ResetAll.h"
#include "SocialPlugin.h"
#include "scene/Director.h"

using platform::SocialPlugin;
using Kind = platform::SocialPlugin::Kind;

namespace {

class SocialPluginTest : public ::testing::Test {
  protected:
    void SetUp() override { social = SocialPlugin::getInstance(); }
    void TearDown() override { testsupport::resetAll(); }
    void frame() { eng::Director::getInstance()->mainLoop(0.025f); }

    SocialPlugin* social = nullptr;
};

// Collects what a callback receives. The lambda holds a pointer to this object, so an Answer must
// not be moved, and must outlive any answer still to come. The starting code 99 differs from the 0
// of success, so an answer that never came cannot pass for one.
struct Answer {
    int calls = 0;
    int code = 99;
    std::string text;
    SocialPlugin::Callback callback() {
        return [this](int c, const std::string& t) {
            ++calls;
            code = c;
            text = t;
        };
    }
};

}  // namespace

TEST_F(SocialPluginTest, ScriptedLoginAnswersOnTheNextFrameAndSetsTheAccount) {
    social->setAccount("100042", "Lan Anh", "EAAB-token");
    social->script(Kind::LOGIN, "", 0, "ok");
    Answer a;
    social->login("public_profile,email,user_friends", a.callback());
    EXPECT_EQ(a.calls, 0) << "answered inside the request";
    EXPECT_FALSE(social->isLoggedIn());
    frame();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.code, 0);
    EXPECT_TRUE(social->isLoggedIn());
    EXPECT_EQ(social->getUserID(), "100042");
    EXPECT_EQ(social->getName(), "Lan Anh");
    EXPECT_EQ(social->getAccessToken(), "EAAB-token");
    EXPECT_EQ(social->getRequests()[0].target, "public_profile,email,user_friends");

    social->logout();
    EXPECT_FALSE(social->isLoggedIn());
    EXPECT_EQ(social->getUserID(), "");
    EXPECT_EQ(social->getLogoutCount(), 1);
}

TEST_F(SocialPluginTest, UnscriptedRequestsFailAndHeldOnesWait) {
    social->setAccount("1", "A", "t");
    Answer login;
    social->login("p", login.callback());
    frame();
    // Setting an account is not enough: without a script the request is answered with an error and
    // the user stays logged out.
    EXPECT_EQ(login.code, SocialPlugin::kNotAvailable);
    EXPECT_FALSE(social->isLoggedIn());

    social->hold(Kind::LOGIN);
    Answer held;
    social->login("p", held.callback());
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(held.calls, 0);
    EXPECT_EQ(social->getPendingCount(Kind::LOGIN), 1u);
    // Answers at once, without a frame, and returns whether a request was waiting.
    EXPECT_TRUE(social->answerPending(Kind::LOGIN, 0, ""));
    EXPECT_EQ(held.calls, 1);
    EXPECT_TRUE(social->isLoggedIn());
    EXPECT_FALSE(social->answerPending(Kind::LOGIN, 0, "")) << "nothing was left waiting";
}

TEST_F(SocialPluginTest, GraphDialogsAndAppRequestsAnswerByTarget) {
    social->script(Kind::GRAPH, "/me/friends", 0, "{\"data\":[]}");
    social->script(Kind::DIALOG, "feedDialog", 0, "posted");
    social->script(Kind::APP_REQUEST, "", 0, "sent");
    social->setPresentableDialogs({"feedDialog"});

    Answer friends, other, share, invite;
    social->api("/me/friends", SocialPlugin::HttpMethod::GET, {}, friends.callback());
    // Only /me/friends was scripted, so this graph request fails although it is of the same kind.
    social->api("/app/scores", SocialPlugin::HttpMethod::POST, {{"score", "12"}}, other.callback());
    EXPECT_FALSE(social->canPresentDialog({{"dialog", "shareLink"}}));
    // The "dialog" entry is what is checked against the presentable list; the link plays no part
    // in the expected answer.
    EXPECT_TRUE(social->canPresentDialog({{"dialog", "feedDialog"}, {"link", "http://x"}}));
    social->dialog({{"dialog", "feedDialog"}, {"link", "http://x"}}, share.callback());
    social->appRequest({{"filters", "app_non_users"}, {"message", "m"}, {"title", "t"}}, invite.callback());
    frame();

    EXPECT_EQ(friends.text, "{\"data\":[]}");
    EXPECT_EQ(other.code, SocialPlugin::kNotAvailable);
    EXPECT_EQ(share.text, "posted");
    EXPECT_EQ(invite.text, "sent");
    const auto& r = social->getRequests();
    // Two graph calls, one dialog and one app request, in the order they were made. The failed one
    // is included, while the canPresentDialog questions are not.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[1].method, SocialPlugin::HttpMethod::POST);
    EXPECT_EQ(r[1].params.at("score"), "12");
    EXPECT_EQ(r[2].target, "feedDialog");
    EXPECT_EQ(r[3].params.at("filters"), "app_non_users");
}

TEST_F(SocialPluginTest, AnswersQueuedForAPluginThatIsGoneAreDropped) {
    social->script(Kind::LOGIN, "", 0, "");
    Answer a;
    social->login("p", a.callback());
    // Destroyed between the request and the frame that would answer it, so the queued answer must
    // find out that its plugin is gone.
    SocialPlugin::destroyInstance();
    frame();
    EXPECT_EQ(a.calls, 0);
    // The old pointer is stale after destroyInstance, so the fixture takes the new instance.
    social = SocialPlugin::getInstance();
}
