/*
 * Checks how addresses are built and how pictures are cached, fetched and reported when they fail,
 * and how the state of a content pack is written. The first two tests call plain functions; the
 * HttpTest ones need a launched client, because a failure shows its box on the current scene.
 * Requests go to a real local server or to a fake backend that lives as long as its test. Network
 * answers arrive while frames run, so a test starts a download, runs frames and only then looks at
 * the result. Cached pictures and the state file lie in the test's own directory, where they are
 * read directly.
 */
#include <tinyxml2.h>

#include <fstream>

#include "BaseTestEnv.h"
#include "Constants.h"
#include "MsgBox.h"
#include "NetworkTestUtil.h"
#include "TestHttpServer.h"
#include "UtilHttp.h"
#include "network/FakeDownloadBackend.h"
#include "scene/Scene.h"

namespace {

// Copies exactly the given length, so the bytes need no closing zero and the text stays valid
// after the callback has returned.
std::string asText(const unsigned char* data, size_t length) {
    return std::string(data, data + length);
}

// Looks only at the direct children of the current scene and returns the first box, or null when
// there is no scene or no box.
MsgBox* findBox() {
    if (!GlobalVar::curScene) return nullptr;
    for (eng::Node* child : GlobalVar::curScene->getChildren()) {
        if (auto* box = dynamic_cast<MsgBox*>(child)) return box;
    }
    return nullptr;
}

}  // namespace

// The host and port are dropped and the slashes taken out: /avt/12.jpg becomes avt12.jpg. An empty
// name means that the address is not cached, as for https, a file that is no picture, a query or
// an empty path.
TEST(CacheName, PicturesOverPlainHttpOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/a/b/c.png", "abc.png"}, {"http://host.example:80/avt/12.jpg", "avt12.jpg"},
        {"https://h/a/b/c.png", ""},       {"http://h/x.json", ""},
        {"http://h/c.png?size=2", ""},     {"http://h/", ""},
    };
    for (const auto& [url, name] : cases) EXPECT_EQ(util_getCacheName(url), name) << url;
}

TEST(UrlHelpers, EncodingAndContentAddress) {
    // Everything but letters and digits is escaped, even the dash, dot, underscore and tilde. A
    // letter outside ASCII is escaped byte by byte, so é becomes %C3%A9.
    EXPECT_EQ(util_encodeURL("Az09-._~ /?&é"), "Az09%2D%2E%5F%7E%20%2F%3F%26%C3%A9");
    eng::Director::getInstance()->setContentScaleFactor(0.5f);
    EXPECT_EQ(util_buildContentURL("cardgame"), Constants::CONST_URL_SERVER_WEB + "android/@2x/cardgame.zip");
    // The folder follows both texture support and density: with PVRTC on, @2x comes from ios, but
    // @8x comes from android all the same.
    eng::Configuration::getInstance()->setSupportsPVRTCForTest(true);
    EXPECT_EQ(util_buildContentURL("base"), Constants::CONST_URL_SERVER_WEB + "ios/@2x/base.zip");
    eng::Director::getInstance()->setContentScaleFactor(2.0f);
    EXPECT_EQ(util_buildContentURL("base"), Constants::CONST_URL_SERVER_WEB + "android/@8x/base.zip");
    // This test has no fixture to clean up after it, so it puts back both singletons it changed.
    eng::Configuration::destroyInstance();
    eng::Director::getInstance()->reset();
}

class HttpTest : public BaseTest {
  protected:
    // A launched client whose login scene is current.
    void SetUp() override {
        BaseTest::SetUp();
        launch();
        frames(1);
    }
};

// A picture is fetched from a real server once, stored under its cache name, and served from
// that file afterwards, before the call returns and without a request.
TEST_F(HttpTest, APictureIsFetchedOnceThenServedFromItsFile) {
    TestHttpServer server;
    server.route("/avt/7/face.png", {200, "PNG-7", "", false});
    const std::string url = server.url("/avt/7/face.png");
    std::string got;
    util_downloadData(
        url, [&](const unsigned char* d, size_t n) { got = asText(d, n); }, false, false);
    EXPECT_EQ(got, "") << "a network answer cannot come before a frame";
    // A real connection takes an unknown number of frames, so the test waits for the answer itself
    // instead of running a fixed count.
    ASSERT_TRUE(runFramesUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "PNG-7");
    std::ifstream stored(dir.path + "avt7face.png");
    std::string onDisk((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk, "PNG-7");

    // Emptied so that the text checked next can only come from the second call. No frame runs in
    // between, which shows that the callback is called before util_downloadData returns.
    got.clear();
    util_downloadData(
        url, [&](const unsigned char* d, size_t n) { got = asText(d, n); }, false, false);
    EXPECT_EQ(got, "PNG-7") << "the cached picture is delivered at once";
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpTest, AnEmptyCacheFileIsFetchedAgainAndOtherAddressesEveryTime) {
    eng::network::FakeDownloadBackend fake;
    { std::ofstream(dir.path + "ab.png"); }
    // The file ab.png is the cache name of this address, but it is empty. It counts as not cached,
    // so the request still goes out.
    fake.respond("http://h/a/b.png", std::string("fresh"));
    fake.respond("http://h/v.json", std::string("{}"));
    int deliveries = 0;
    util_downloadData(
        "http://h/a/b.png", [&](const unsigned char*, size_t) { ++deliveries; }, false, false);
    util_downloadData(
        "http://h/v.json", [&](const unsigned char*, size_t) { ++deliveries; }, false, true);
    util_downloadData(
        "http://h/v.json", [&](const unsigned char*, size_t) { ++deliveries; }, false, true);
    frames(3);
    // One picture and the same .json address twice make three answers and three requests: two
    // equal requests under way are not joined into one.
    EXPECT_EQ(deliveries, 3);
    EXPECT_EQ(fake.getRequests().size(), 3u);
    EXPECT_FALSE(eng::FileUtils::getInstance()->isFileExist(dir.path + "v.json")) << "only pictures are kept";
}

// A failed fetch with errors shown: one box above everything; its answer closes the connection
// and shows a fresh login scene with the player out of any room.
TEST_F(HttpTest, AFailureShowsOneBoxWhoseAnswerReturnsToLogin) {
    int closes = 0;
    AppHooks::get().closeConnection = [&] { ++closes; };
    // Set beforehand so that the reset to false after the answer can be seen.
    GlobalVar::myData.inRoom = true;
    BaseScene* firstLogin = GlobalVar::curScene;

    // Nothing listens on this port, so the connection fails. Both callbacks may be null; the box
    // appears without them.
    util_download("http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/x.png", nullptr,
                  nullptr, true, "");
    ASSERT_TRUE(runFramesUntil([] { return findBox() != nullptr; }));
    MsgBox* box = findBox();
    EXPECT_EQ(box->getLocalZOrder(), kZOrderDownloadError);
    EXPECT_EQ(box->getText().find("@e"), std::string::npos) << "the code was not filled in";
    EXPECT_NE(box->getText().find("Không kết nối được máy chủ"), std::string::npos) << box->getText();

    // The answer replaces the scene that holds the box, so the box is not used after this line.
    // The next frame carries out the change.
    box->onAnswer(true);
    frames(1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(GlobalVar::myData.inRoom);
    EXPECT_NE(GlobalVar::curScene, nullptr);
    // The old pointer is only compared, never followed, since its scene may be gone by now.
    EXPECT_NE(GlobalVar::curScene, firstLogin) << "no fresh login scene";
    EXPECT_NE(dynamic_cast<StandInLoginScene*>(GlobalVar::curScene), nullptr);
}

TEST_F(HttpTest, WithoutErrorsAFailureIsSilentAndNonHttpIsRefused) {
    eng::network::FakeDownloadBackend fake;
    fake.fail("http://h/x.png", eng::network::kErrorTimeout, 28, "timed out");
    bool delivered = false;
    util_downloadData(
        "http://h/x.png", [&](const unsigned char*, size_t) { delivered = true; }, false, false);
    // Errors are switched on for this call, yet no box is expected: an address that is not HTTP is
    // turned down with only a log line, and the callback is not called either.
    util_download(
        "ftp://h/x.png", [&](const unsigned char*, size_t) { delivered = true; }, nullptr, true, "");
    frames(5);
    EXPECT_FALSE(delivered);
    EXPECT_EQ(findBox(), nullptr);
    EXPECT_EQ(fake.getRequests().size(), 1u) << "the ftp address was fetched";
    EXPECT_TRUE(eng::LogCapture::contains("not an HTTP address"));
}

// A card PIN travels in the query: no log line ever shows it.
TEST_F(HttpTest, TheQueryNeverReachesTheLog) {
    eng::network::FakeDownloadBackend fake;
    const std::string url = "https://s/service?card_type=1&serialAndPin=SERIAL-SECRET";
    fake.respond(url, std::string("ok"));
    bool delivered = false;
    util_downloadData(
        url, [&](const unsigned char*, size_t) { delivered = true; }, true, false);
    frames(3);
    EXPECT_TRUE(delivered);
    // The address is logged only as far as the question mark, which keeps the log useful without
    // the query.
    EXPECT_TRUE(eng::LogCapture::contains("url: https://s/service"));
    for (const std::string& line : eng::LogCapture::lines()) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    }
}

TEST_F(HttpTest, InvalidatingAPackWritesItsStateFile) {
    // The entry's name is verContent followed by the pack's name, and invalidating sets its text
    // to -1.
    ASSERT_TRUE(util_invalidateContentPack("slot"));
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile((dir.path + "downloadState.xml").c_str()), tinyxml2::XML_SUCCESS);
    tinyxml2::XMLElement* root = doc.FirstChildElement("downloadState");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->FirstChildElement("verContentslot"), nullptr);
    EXPECT_STREQ(root->FirstChildElement("verContentslot")->GetText(), "-1");

    // An existing entry gets its text replaced; other packs stay.
    root->FirstChildElement("verContentslot")->SetText("12");
    tinyxml2::XMLElement* base = doc.NewElement("verContentbase");
    base->SetText("3");
    root->InsertEndChild(base);
    doc.SaveFile((dir.path + "downloadState.xml").c_str());
    ASSERT_TRUE(util_invalidateContentPack("slot"));
    ASSERT_EQ(doc.LoadFile((dir.path + "downloadState.xml").c_str()), tinyxml2::XML_SUCCESS);
    // Loading again frees the old tree, so pointers taken from it are no longer valid and the root
    // has to be looked up anew.
    root = doc.FirstChildElement("downloadState");
    EXPECT_STREQ(root->FirstChildElement("verContentslot")->GetText(), "-1");
    EXPECT_STREQ(root->FirstChildElement("verContentbase")->GetText(), "3");

    bool done = false;
    // No frame runs before the check, so for a shipped pack the callback is called inside this
    // call. Callers must be ready for it before the call returns.
    util_checkAndDownload(
        "http://h/pack.zip", [&] { done = true; }, "base", nullptr);
    EXPECT_TRUE(done) << "the shipped packs count as checked at once";
}
