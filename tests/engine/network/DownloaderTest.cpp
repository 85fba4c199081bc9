/*
 * Runs the downloader over real HTTP transfers against a small local server. A test starts a task
 * and then runs frames until a callback has filled in its report, because results are delivered
 * from the main loop. The cases cover success, redirects, failures, refused addresses and
 * downloaders destroyed while work is open. Log capture is on during the fixture's tests, so the
 * log text can be checked too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "NetworkTestUtil.h"
#include "ResetAll.h"
#include "TestHttpServer.h"
#include "base/Log.h"
#include "network/CurlDownloadBackend.h"
#include "network/Downloader.h"

using eng::LogCapture;
using eng::network::Downloader;
using eng::network::DownloaderHints;
using eng::network::DownloadTask;

namespace {

// What one downloader reported.
struct Reports {
    bool succeeded = false;
    bool failed = false;
    std::string identifier;
    std::vector<unsigned char> data;
    int errorCode = 0;
    // The lower-level number behind errorCode: the HTTP status, such as 404, or the cURL code,
    // such as 28 for a timeout and 7 for a failed connection.
    int errorCodeInternal = 0;
    std::string errorStr;
    // Adds up the first number of each progress report. It matches the body size only if that
    // number is the bytes new since the last report, not the running total.
    int64_t progressSum = 0;
    int64_t lastTotal = 0;
    int64_t lastExpected = 0;

    bool done() const { return succeeded || failed; }
    std::string body() const { return std::string(data.begin(), data.end()); }
};

// The callbacks write straight into r, so r has to exist for as long as frames may still report on
// d.
void listen(Downloader& d, Reports& r) {
    d.onDataTaskSuccess = [&r](const DownloadTask& t, std::vector<unsigned char>& data) {
        r.succeeded = true;
        r.identifier = t.identifier;
        // Copies the bytes, so the report does not depend on the buffer after the callback
        // returns.
        r.data = data;
    };
    d.onTaskError = [&r](const DownloadTask& t, int code, int internal, const std::string& text) {
        r.failed = true;
        r.identifier = t.identifier;
        r.errorCode = code;
        r.errorCodeInternal = internal;
        r.errorStr = text;
    };
    d.onTaskProgress = [&r](const DownloadTask&, int64_t got, int64_t total, int64_t expected) {
        r.progressSum += got;
        r.lastTotal = total;
        r.lastExpected = expected;
    };
}

class DownloaderTest : public ::testing::Test {
  protected:
    void SetUp() override { LogCapture::start(); }
    // Resets the shared engine state, so that pollers or log lines do not carry over into the next
    // test.
    void TearDown() override { testsupport::resetAll(); }
    DownloaderHints quick() const {
        DownloaderHints hints;
        hints.countOfMaxProcessingTasks = 1;
        hints.timeoutInSeconds = 5.0;
        return hints;
    }
};

}  // namespace

// A picture fetched from a real server; the token in the query never reaches the log.
TEST_F(DownloaderTest, FetchesTheBodyOnTheMainLoopAndKeepsTheQueryOutOfTheLog) {
    TestHttpServer server;
    server.route("/avatar/42.png", {200, "PNG-BYTES", "", false});
    Downloader d(quick());
    Reports r;
    listen(d, r);
    auto task = d.createDownloadDataTask(server.url("/avatar/42.png?serialAndPin=1234-SECRET"), "avatar");
    ASSERT_NE(task, nullptr);

    // Nothing is reported outside a frame, however long the transfer has had.
    ::usleep(100 * 1000);
    EXPECT_FALSE(r.done());

    // The callbacks run inside these frames. The wait before them gave the transfer time but no
    // frame.
    ASSERT_TRUE(runFramesUntil([&] { return r.done(); }));
    ASSERT_TRUE(r.succeeded) << r.errorStr;
    EXPECT_EQ(r.body(), "PNG-BYTES");
    EXPECT_EQ(r.identifier, "avatar");
    // "PNG-BYTES" is nine bytes long, so the sum, the last total and the expected size all have to
    // be 9.
    EXPECT_EQ(r.progressSum, 9);
    EXPECT_EQ(r.lastTotal, 9);
    EXPECT_EQ(r.lastExpected, 9);
    // The server must receive the query in full, as only the log leaves it out.
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/avatar/42.png?serialAndPin=1234-SECRET"});

    EXPECT_TRUE(LogCapture::contains("GET " + server.url("/avatar/42.png")));
    for (const std::string& line : LogCapture::lines()) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << "a log line shows the query: " << line;
    }
    EXPECT_EQ(d.getTaskCount(), 0u);
    EXPECT_FALSE(eng::Director::getInstance()->hasFramePoller(eng::network::CurlDownloadBackend::kPollerKey))
        << "the poller stays after the last transfer";
}

TEST_F(DownloaderTest, LargeBodiesArriveWholeAndRedirectsAreFollowed) {
    TestHttpServer server;
    std::string big(300 * 1024, 'x');
    // Puts a changing letter at every 1000th byte: 'a' at 0, 'b' at 1000, 'z' at 25000, then 'a'
    // again. Lost or swapped pieces of a uniform body would be harder to notice.
    for (size_t i = 0; i < big.size(); i += 1000) big[i] = static_cast<char>('a' + (i / 1000) % 26);
    server.route("/pack.zip", {200, big, "", false});
    server.route("/old.png", {302, "", "/pack.zip", false});

    Downloader d(quick());
    Reports r;
    listen(d, r);
    d.createDownloadDataTask(server.url("/old.png"));
    ASSERT_TRUE(runFramesUntil([&] { return r.done(); }));
    ASSERT_TRUE(r.succeeded) << r.errorStr;
    EXPECT_EQ(r.body(), big);
    EXPECT_EQ(r.progressSum, static_cast<int64_t>(big.size())) << "progress reports do not add up";
    // One request for the old address and one for the address it points to.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(DownloaderTest, FailuresAreReportedAsErrors) {
    TestHttpServer server;
    server.route("/missing.png", {404, "not here", "", false});
    // The last flag makes the server take the request and stay silent, so only the client's
    // timeout can end it.
    server.route("/checkip", {0, "", "", true});
    const int refusedPort = TestHttpServer::closedPort();

    struct Case {
        const char* label;
        std::string url;
        // The silent server gets a mere 0.3 seconds, as that case always waits the whole time. The
        // other two fail well before 5 seconds.
        double timeout;
        int errorCode;
        int errorCodeInternal;
    };
    const Case cases[] = {
        {"HTTP status", server.url("/missing.png"), 5.0, eng::network::kErrorHttpStatus, 404},
        {"server never answers", server.url("/checkip"), 0.3, eng::network::kErrorTimeout, 28},
        {"connection refused", "http://127.0.0.1:" + std::to_string(refusedPort) + "/x.png", 5.0,
         eng::network::kErrorNetwork, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DownloaderHints hints = quick();
        hints.timeoutInSeconds = c.timeout;
        // The timeout is passed in at construction, so each case needs its own downloader.
        Downloader d(hints);
        Reports r;
        listen(d, r);
        d.createDownloadDataTask(c.url, "id");
        ASSERT_TRUE(runFramesUntil([&] { return r.done(); }));
        EXPECT_TRUE(r.failed);
        EXPECT_FALSE(r.succeeded);
        EXPECT_EQ(r.errorCode, c.errorCode);
        EXPECT_EQ(r.errorCodeInternal, c.errorCodeInternal);
        EXPECT_FALSE(r.errorStr.empty());
        EXPECT_EQ(r.identifier, "id");
    }
    EXPECT_TRUE(LogCapture::contains("failed"));
}

TEST_F(DownloaderTest, AddressesWithoutTheHttpSchemeAreIgnored) {
    Downloader d(quick());
    Reports r;
    listen(d, r);
    for (const char* url :
         {"", "www.example.com/a.png", "ftp://127.0.0.1/a.png", "file:///etc/passwd", "httpx://a/b"}) {
        SCOPED_TRACE(url);
        // Drops the message of the previous address, which would otherwise satisfy the check
        // below.
        LogCapture::clear();
        EXPECT_EQ(d.createDownloadDataTask(url), nullptr);
        EXPECT_TRUE(LogCapture::contains("not an HTTP address"));
    }
    // The condition is never true, so this simply runs frames for 0.05 seconds, giving a wrongly
    // started task time to report.
    runFramesUntil([] { return false; }, 0.05);
    EXPECT_FALSE(r.done());
    EXPECT_EQ(d.getTaskCount(), 0u);
}

// The usual pattern: one downloader per request, released by its own callback.
TEST_F(DownloaderTest, ADownloaderMayDestroyItselfInItsCallbackOrBeDestroyedEarly) {
    TestHttpServer server;
    server.route("/a.png", {200, "A", "", false});
    server.route("/slow", {0, "", "", true});

    std::string got;
    Downloader* owned = new Downloader(quick());
    // The body is copied before the delete, and nothing follows it. The lambda is held by the
    // downloader being deleted, so its captures must not be used afterwards.
    owned->onDataTaskSuccess = [&got, owned](const DownloadTask&, std::vector<unsigned char>& data) {
        got.assign(data.begin(), data.end());
        delete owned;
    };
    owned->createDownloadDataTask(server.url("/a.png"));
    ASSERT_TRUE(runFramesUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "A");

    bool called = false;
    {
        Downloader early(quick());
        early.onTaskError = [&](const DownloadTask&, int, int, const std::string&) { called = true; };
        early.onDataTaskSuccess = [&](const DownloadTask&, std::vector<unsigned char>&) { called = true; };
        // The server never answers this one, so the transfer is still open when the block ends and
        // destroys the downloader.
        early.createDownloadDataTask(server.url("/slow"));
        runFramesUntil([] { return false; }, 0.05);
    }
    // More frames after the destruction, as a late callback could only show itself here.
    runFramesUntil([] { return false; }, 0.05);
    EXPECT_FALSE(called) << "a destroyed downloader was called back";
    EXPECT_EQ(eng::network::CurlDownloadBackend::getInstance()->getTransferCount(), 0u);
}

TEST(DownloaderAddress, TheLoggedAddressStopsBeforeTheQuery) {
    struct Case {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"http://h/service?card_type=1&serialAndPin=123", "http://h/service"},
        {"http://h/a.png", "http://h/a.png"},
        {"http://h/a#frag?x", "http://h/a"},
        {"?only", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Downloader::addressForLog(c.url), c.shown);
}
