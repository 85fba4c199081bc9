// Damaged, cut-short and missing files the server reads at start: the stored
// account "uData", the configuration "gameSvrConfig.txt" and the bot names
// "names.json". Each is reported by a log line, and the server still works:
// the player logs in, joins a game server and gets the room list, and nothing
// stored is lost (an undecodable account is kept under "uData.bad").
#include <filesystem>

#include "ServerFixture.h"
#include "base/Log.h"
#include "resources/JsonFile.h"

namespace {

class BadFilesTest : public ServerFixture {
  protected:
    void TearDown() override {
        eng::LogCapture::stop();
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(defaultRoot);
        ServerFixture::TearDown();
    }

    // Out of the search paths and the default root alike: the packaged files are out of reach.
    void hidePackagedFiles() {
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(dir.path + "nothing/");
    }

    const std::string defaultRoot = eng::FileUtils::getInstance()->getDefaultResourceRootPath();

    // The server brought up again over the files now on the disk, reading from these folders.
    void reboot(const std::vector<std::string>& searchPaths) {
        FakeServer::destroyInstance();
        CBaseServer::resetInstance();
        CGameConfig::destroyInstance();
        eng::UserDefault::destroyInstance();
        eng::FileUtils::getInstance()->setSearchPaths(searchPaths);
        TestReferee::install();
        eng::LogCapture::start();
        FakeServer::getInstance();
        sent.clear();
    }

    void writeFile(const std::string& name, const std::string& text) {
        ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile(text, dir.path + name));
    }

    // Logs in, joins game server `gs` when there is one, and asks for its rooms.
    void expectWorkingServer(bool withGameServer = true) {
        login();
        ASSERT_NE(me(), nullptr) << "the login failed";
        EXPECT_GT(count(kCmdNotifyLoginResult), 0);
        if (!withGameServer) return;
        ASSERT_EQ(joinGameServer(0), 0);
        EXPECT_EQ(me()->gameSvrId, 0);
        sent.clear();
        requestRoomList(0);
        EXPECT_EQ(count(kCmdNotifyRoomList), 1);
    }

    static std::string logged() {
        std::string all;
        for (const std::string& line : eng::LogCapture::lines()) all += line + "\n";
        return all;
    }
};

// ---- The stored account --------------------------------------------------------------------

TEST_F(BadFilesTest, DamagedStoredAccountIsKeptAsideAndThePlayerStillPlays) {
    // A sound account first, its name and chips on the disk.
    login("keeper");
    ASSERT_NE(me(), nullptr);
    const std::vector<unsigned char> sound =
        eng::UserDefault::getInstance()->getDataForKey(Exchange::kKeyUserData);
    ASSERT_GT(sound.size(), 2u);

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"garbage", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x3A}},
        {"cut short", std::vector<unsigned char>(sound.begin(), sound.end() - 1)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServer::getInstance()->close();
        eng::UserDefault::getInstance()->setDataForKey(Exchange::kKeyUserData, c.bytes);
        eng::UserDefault::getInstance()->deleteValueForKey(Exchange::kKeyUserDataBad);
        eng::UserDefault::getInstance()->flush();
        reboot({dir.path, VANTO_RESOURCES});

        expectWorkingServer();
        EXPECT_TRUE(eng::LogCapture::contains("stored account does not decode")) << logged();
        eng::UserDefault* store = eng::UserDefault::getInstance();
        EXPECT_EQ(store->getDataForKey(Exchange::kKeyUserDataBad), c.bytes);
        EXPECT_EQ(store->getStringForKey(Exchange::kKeyUserName), "keeper");
        // The player has what decoded before the damage; the next change writes a sound record.
        sOfflineData partial = sOfflineData_init_zero;
        EXPECT_FALSE(pbutil::decode(sOfflineData_fields, c.bytes.data(), c.bytes.size(), &partial));
        EXPECT_EQ(me()->money, partial.money);
        Exchange::updateMoney(kMe, 1000);
        sOfflineData stored = sOfflineData_init_zero;
        const std::vector<unsigned char> now = store->getDataForKey(Exchange::kKeyUserData);
        ASSERT_TRUE(pbutil::decode(sOfflineData_fields, now.data(), now.size(), &stored));
        EXPECT_EQ(stored.money, partial.money + 1000);
        EXPECT_EQ(store->getDataForKey(Exchange::kKeyUserDataBad), c.bytes);
    }
}

// A damaged entry elsewhere in the settings file costs that entry, never the account.
TEST_F(BadFilesTest, ADamagedSettingsEntryLeavesTheAccountAsStored) {
    login("keeper");
    ASSERT_NE(me(), nullptr);
    me()->addMoney(1234);
    FakeServer::getInstance()->close();
    const std::string path = dir.path + eng::UserDefault::kFileName;
    std::string text = eng::FileUtils::getInstance()->getStringFromFile(path);
    const size_t end = text.find("</userDefault>");
    ASSERT_NE(end, std::string::npos) << text;
    text.insert(end, "<entry key=\"fbName\" type=\"string\">a<b</entry>\n");
    writeFile(eng::UserDefault::kFileName, text);
    reboot({dir.path, VANTO_RESOURCES});

    expectWorkingServer();
    EXPECT_EQ(me()->money, 301234);
    EXPECT_EQ(me()->userName, "keeper");
    EXPECT_EQ(eng::FileUtils::getInstance()->getStringFromFile(path + ".bad"), text)
        << "the damaged file was not kept";
}

// No "hasData" (or a false one) but a record that decodes: that record is the account. One that does
// not decode is kept before the new account the login makes writes over it.
TEST_F(BadFilesTest, ARecordWithoutItsFlagIsTheAccountWhenItDecodesAndKeptWhenItDoesNot) {
    sOfflineData old = sOfflineData_init_zero;
    old.money = 777777;
    old.giftDay = 3;
    for (const bool flagFalse : {false, true}) {
        SCOPED_TRACE(flagFalse ? "hasData false" : "no hasData");
        eng::UserDefault::getInstance()->deleteValueForKey(Exchange::kKeyHasData);
        if (flagFalse) eng::UserDefault::getInstance()->setBoolForKey(Exchange::kKeyHasData, false);
        Exchange::saveUserData(old);
        reboot({dir.path, VANTO_RESOURCES});
        expectWorkingServer();
        EXPECT_EQ(me()->money, 777777);
        EXPECT_TRUE(eng::LogCapture::contains("but the stored \"uData\" decodes: it is the account"))
            << logged();
        EXPECT_FALSE(eng::UserDefault::getInstance()->hasKey(Exchange::kKeyUserDataBad));
        FakeServer::getInstance()->close();
    }

    const std::vector<unsigned char> garbage = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07};
    eng::UserDefault::getInstance()->deleteValueForKey(Exchange::kKeyHasData);
    eng::UserDefault::getInstance()->setDataForKey(Exchange::kKeyUserData, garbage);
    ASSERT_TRUE(eng::UserDefault::getInstance()->flush());
    reboot({dir.path, VANTO_RESOURCES});
    expectWorkingServer();
    EXPECT_EQ(me()->money, FakeServer::kNewAccountMoney);
    EXPECT_TRUE(eng::LogCapture::contains("\"uData.bad\"")) << logged();
    reboot({dir.path, VANTO_RESOURCES});  // kept on the disk, not only in memory
    EXPECT_EQ(eng::UserDefault::getInstance()->getDataForKey(Exchange::kKeyUserDataBad), garbage);
}

// The settings file of an account cut short at every byte: whatever is left, either the account
// still holds its chips, or the file as it was is kept beside the new one and the log says what
// was lost. Never a new account silently over the old one.
TEST_F(BadFilesTest, AnAccountFileCutAtAnyByteIsKeptOrStillTheAccount) {
    login("keeper");
    ASSERT_NE(me(), nullptr);
    me()->addMoney(4321);
    const int64_t chips = me()->money;
    FakeServer::getInstance()->close();
    const std::string path = dir.path + eng::UserDefault::kFileName;
    const std::string whole = eng::FileUtils::getInstance()->getStringFromFile(path);
    ASSERT_NE(whole.find("</userDefault>"), std::string::npos);
    namespace fs = std::filesystem;
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(whole.size()) + " bytes");
        for (const auto& entry : fs::directory_iterator(dir.path)) {
            if (entry.path().filename().string().rfind(eng::UserDefault::kFileName, 0) == 0)
                fs::remove(entry.path());
        }
        const std::string text = whole.substr(0, cut);
        writeFile(eng::UserDefault::kFileName, text);
        reboot({dir.path, VANTO_RESOURCES});
        login("keeper");
        ASSERT_NE(me(), nullptr);
        if (me()->money == chips) continue;  // the record survived the cut: still the account
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(dir.path)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(std::string(eng::UserDefault::kFileName) + ".bad", 0) == 0 &&
                eng::FileUtils::getInstance()->getStringFromFile(entry.path().string()) == text) {
                kept = true;
            }
        }
        EXPECT_TRUE(kept) << "the cut file was not kept; the player has " << me()->money << " chips\n"
                          << logged();
        EXPECT_TRUE(eng::LogCapture::contains("UserDefault: ")) << "nothing says what was lost\n" << logged();
        FakeServer::getInstance()->close();
    }
}

// "hasData" with no record at all is reported, not taken silently as an account without chips.
TEST_F(BadFilesTest, HasDataWithoutARecordIsReported) {
    eng::UserDefault::getInstance()->setBoolForKey(Exchange::kKeyHasData, true);
    eng::UserDefault::getInstance()->setStringForKey(Exchange::kKeyUserName, "keeper");
    ASSERT_TRUE(eng::UserDefault::getInstance()->flush());
    reboot({dir.path, VANTO_RESOURCES});

    expectWorkingServer();
    EXPECT_TRUE(eng::LogCapture::contains("\"hasData\" is set but there is no \"uData\"")) << logged();
    EXPECT_EQ(me()->userName, "keeper");
}

// ---- The configuration ---------------------------------------------------------------------

TEST_F(BadFilesTest, CutShortConfigurationKeepsTheBlocksRead) {
    const std::string text = kTestServerConfig;
    // Cut inside level 1 of the block: no closing bracket, game server 0 still read.
    writeFile(CGameConfig::kFileName, text.substr(0, text.find("minMoneyReq=1000000") + 12));
    reboot({dir.path, VANTO_RESOURCES});
    EXPECT_TRUE(eng::LogCapture::contains("block 0 of \"gameSvrConfig.txt\" has no closing")) << logged();
    expectWorkingServer();
}

TEST_F(BadFilesTest, GarbageOrMissingConfigurationIsReportedAndLoginStillWorks) {
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
        const char* line;
    };
    const Case cases[] = {
        {"garbage", "\x01\xFF\xFEnot=a=config\n=\n\xC3\x28 numGameSvr=abc\n\x7F\x80",
         "has no game server block"},
        {"missing", nullptr, "file not found: gameSvrConfig.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text) {
            writeFile(CGameConfig::kFileName, c.text);
        } else {
            eng::FileUtils::getInstance()->removeFile(dir.path + CGameConfig::kFileName);
        }
        hidePackagedFiles();
        reboot({dir.path});
        EXPECT_TRUE(eng::LogCapture::contains(c.line)) << logged();
        expectWorkingServer(false);
        // No game server to join: refused with an error, nothing else.
        EXPECT_LT(joinGameServer(0), 0);
        EXPECT_LT(me()->gameSvrId, 0);
        FakeServer::getInstance()->close();
    }
}

TEST_F(BadFilesTest, PackagedConfigurationServesWhenTheWritableOneIsMissing) {
    eng::FileUtils::getInstance()->removeFile(dir.path + CGameConfig::kFileName);
    reboot({dir.path, VANTO_RESOURCES});
    EXPECT_GT(CGameConfig::getInstance()->numGameSvr, 1);
    expectWorkingServer();
}

// ---- The bot names -------------------------------------------------------------------------

TEST_F(BadFilesTest, BadOrMissingNamesAreReportedAndTheServerWorks) {
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
        const char* line;
    };
    const Case cases[] = {
        {"garbage", "\x89PNG\r\n\x1a\n\x00\x00garbage", "missing or not a JSON object"},
        {"cut short", R"({"firstNames": [["An", "B)", "missing or not a JSON object"},
        {"not an object", R"([1, 2, 3])", "missing or not a JSON object"},
        {"wrong types", R"({"firstNames": 5, "lastNames": "x", "userAvt": {}})",
         "\"firstNames\" is missing or not a list"},
        {"missing", nullptr, "missing or not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text) {
            writeFile(FakeServer::kNamesFile, c.text);
        } else {
            eng::FileUtils::getInstance()->removeFile(dir.path + FakeServer::kNamesFile);
        }
        // The written names shadow the packaged ones; with no file, the packaged ones are out of reach.
        if (!c.text) hidePackagedFiles();
        reboot(c.text ? std::vector<std::string>{dir.path, VANTO_RESOURCES}
                      : std::vector<std::string>{dir.path});
        EXPECT_TRUE(eng::LogCapture::contains(c.line)) << logged();
        expectWorkingServer();
        // Bots still come to a room without names to draw from.
        SERVER::CRoom* r = openBotRoom(0);
        ASSERT_NE(r, nullptr);
        EXPECT_NE(seatBot(r), nullptr);
        FakeServer::getInstance()->close();
    }
}

// A file no real one resembles is refused whole, with a line naming it, before it can exhaust
// the stack or the memory; the server starts and bots still come.
TEST_F(BadFilesTest, OverDeepOrOverLargeNamesAreRefusedAndTheServerWorks) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    struct Case {
        const char* what;
        std::string text;
        const char* line;
    };
    const Case cases[] = {
        {"200,000 deep", "{\"firstNames\": " + deep + "}", "nesting deeper than"},
        {"over the size limit",
         "{\"firstNames\": [[\"" + std::string(eng::JsonFile::kMaxBytes, 'A') + "\"]]}",
         "bytes, more than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(FakeServer::kNamesFile, c.text);
        reboot({dir.path, VANTO_RESOURCES});
        EXPECT_TRUE(eng::LogCapture::contains("names: \"names.json\"")) << logged();
        EXPECT_TRUE(eng::LogCapture::contains(c.line)) << logged();
        expectWorkingServer();
        SERVER::CRoom* r = openBotRoom(0);
        ASSERT_NE(r, nullptr);
        EXPECT_NE(seatBot(r), nullptr);
        FakeServer::getInstance()->close();
    }
}

// ---- Room counts ---------------------------------------------------------------------------

TEST_F(BadFilesTest, HugeRoomCountIsClampedAndTheServerStarts) {
    const std::string text = kTestServerConfig;
    writeFile(CGameConfig::kFileName, text.substr(0, text.find("numRoom=10")) + "numRoom=2000000000" +
                                          text.substr(text.find("numRoom=10") + 10));
    reboot({dir.path, VANTO_RESOURCES});
    EXPECT_TRUE(eng::LogCapture::contains("\"numRoom\" 2000000000 clamped to 1000")) << logged();
    EXPECT_EQ(gameServer()->getNumRoom(), 1000);
    expectWorkingServer();
}

}  // namespace
