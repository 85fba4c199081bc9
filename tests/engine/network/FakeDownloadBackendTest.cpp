/*
 * Checks the scripted download transport that tests use in place of the network. While a fake
 * exists, new downloaders send their requests to it, and it answers after a set number of frames.
 * The tests step the main loop by hand and compare the logged callbacks frame by frame. The fake
 * therefore has to be created before the downloader that should use it.
 */
#include <gtest/gtest.h>

#include "NetworkTestUtil.h"
#include "ResetAll.h"
#include "base/Log.h"
#include "network/CurlDownloadBackend.h"
#include "network/FakeDownloadBackend.h"

using eng::Director;
using eng::network::Downloader;
using eng::network::DownloaderHints;
using eng::network::DownloadTask;
using eng::network::FakeDownloadBackend;

namespace {

struct Log {
    std::vector<std::string> events;  // "ok <id> <body>", "error <id> <code> <internal>"
};

void attach(Downloader& d, Log& log) {
    d.onDataTaskSuccess = [&log](const DownloadTask& t, std::vector<unsigned char>& data) {
        log.events.push_back("ok " + t.identifier + " " + std::string(data.begin(), data.end()));
    };
    d.onTaskError = [&log](const DownloadTask& t, int code, int internal, const std::string&) {
        log.events.push_back("error " + t.identifier + " " + std::to_string(code) + " " +
                             std::to_string(internal));
    };
}

class FakeDownloadTest : public ::testing::Test {
  protected:
    void TearDown() override { testsupport::resetAll(); }
    // One pass of the main loop. Delays in the scripts are counted in these passes, not in
    // seconds.
    void frame() { Director::getInstance()->mainLoop(0.025f); }
};

}  // namespace

TEST_F(FakeDownloadTest, ScriptedAnswersArriveOnALaterFrameAndRequestsAreRecorded) {
    FakeDownloadBackend fake;
    fake.respond("http://h/ip", "14.160.1.2\n");
    // The last argument is the delay in frames, so this answer comes on the third frame. Without
    // it the answer comes on the first.
    fake.fail("http://h/version", eng::network::kErrorTimeout, 28, "timed out", 3);

    DownloaderHints hints;
    hints.timeoutInSeconds = 15;
    Downloader d(hints);
    Log log;
    attach(d, log);
    d.createDownloadDataTask("http://h/ip", "ip");
    d.createDownloadDataTask("http://h/version", "ver");
    d.createDownloadDataTask("http://h/unscripted", "none");
    EXPECT_TRUE(log.events.empty()) << "answered inside the request";

    frame();
    // An address with no script fails on the first frame with -1 and 7, so a forgotten script
    // shows as an error and not as a hang.
    EXPECT_EQ(log.events, (std::vector<std::string>{"ok ip 14.160.1.2\n", "error none -1 7"}));
    frame();
    EXPECT_EQ(log.events.size(), 2u);
    frame();
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[2], "error ver -2 28");

    ASSERT_EQ(fake.getRequests().size(), 3u);
    EXPECT_EQ(fake.getRequests()[0].url, "http://h/ip");
    EXPECT_EQ(fake.getRequests()[1].identifier, "ver");
    EXPECT_DOUBLE_EQ(fake.getRequests()[2].timeoutInSeconds, 15.0);
}

TEST_F(FakeDownloadTest, TasksBeyondTheLimitWaitForAFreeSlot) {
    FakeDownloadBackend fake;
    // Two frames are needed here, which keeps the only slot taken while the second task waits.
    fake.respond("http://h/1", "one", 2);
    fake.respond("http://h/2", "two");
    DownloaderHints hints;
    hints.countOfMaxProcessingTasks = 1;
    Downloader d(hints);
    Log log;
    attach(d, log);
    d.createDownloadDataTask("http://h/1", "1");
    d.createDownloadDataTask("http://h/2", "2");
    // The fake has seen just the running task, while getTaskCount also includes the waiting one.
    EXPECT_EQ(fake.getRequests().size(), 1u);
    EXPECT_EQ(d.getTaskCount(), 2u);
    frame();
    frame();
    EXPECT_EQ(log.events, std::vector<std::string>{"ok 1 one"});
    // The second request goes out in the same frame that finished the first. Its own one-frame
    // delay starts then, so its answer comes on the third frame.
    EXPECT_EQ(fake.getRequests().size(), 2u) << "the waiting task did not start when the slot freed";
    frame();
    EXPECT_EQ(log.events.back(), "ok 2 two");
    EXPECT_EQ(d.getTaskCount(), 0u);
}

TEST_F(FakeDownloadTest, UnansweredRequestsStayPendingUntilCancelled) {
    FakeDownloadBackend fake;
    fake.neverAnswer("http://h/checkip");
    Log log;
    {
        Downloader d;
        attach(d, log);
        d.createDownloadDataTask("http://h/checkip");
        // Ten frames are far more than the one-frame default, so an answer would have come by now.
        for (int i = 0; i < 10; ++i) frame();
        EXPECT_EQ(fake.getPendingCount(), 1u);
    }
    // Destroying the downloader withdrew its open request from the fake, without an error
    // callback.
    EXPECT_EQ(fake.getPendingCount(), 0u);
    EXPECT_TRUE(log.events.empty());
}

// A progress callback that releases the downloader ends the task there.
TEST_F(FakeDownloadTest, ACallbackMayReleaseTheDownloader) {
    FakeDownloadBackend fake;
    fake.respond("http://h/a", "A");
    Downloader* d = new Downloader();
    bool succeeded = false;
    // Progress is reported before success, so the downloader is already gone when the success
    // callback would be due.
    d->onTaskProgress = [d](const DownloadTask&, int64_t, int64_t, int64_t) { delete d; };
    d->onDataTaskSuccess = [&](const DownloadTask&, std::vector<unsigned char>&) { succeeded = true; };
    d->createDownloadDataTask("http://h/a");
    frame();
    // A second frame, in case the success were still to be delivered late.
    frame();
    EXPECT_FALSE(succeeded);
}

TEST_F(FakeDownloadTest, TheFakeIsTheTransportOnlyWhileItExists) {
    {
        FakeDownloadBackend fake;
        EXPECT_EQ(Downloader::getBackend(), &fake);
    }
    EXPECT_EQ(Downloader::getBackend(), eng::network::CurlDownloadBackend::getInstance());

    // A downloader made under a fake that is gone neither crashes nor calls back.
    std::unique_ptr<Downloader> orphan;
    {
        FakeDownloadBackend fake;
        orphan = std::make_unique<Downloader>();
    }
    eng::LogCapture::start();
    // The call still returns a task. The lost transport shows only in the log, so a caller cannot
    // tell from the return value.
    EXPECT_NE(orphan->createDownloadDataTask("http://h/a"), nullptr);
    EXPECT_TRUE(eng::LogCapture::contains("transport is gone"));
    eng::LogCapture::stop();
    // Destroys the downloader after its transport, so its cleanup has to manage without the fake.
    orphan.reset();
}
