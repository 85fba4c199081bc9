// Reading the game-server configuration: global keys anywhere, blocks and
// levels, lists, numbers and booleans, brackets, clamped counts, a missing
// file, the reload, and the level lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGameConfig.h"
#include "CUserInfo.h"
#include "Command.pb.h"
#include "PbUtil.h"
#include "TempDir.h"
#include "base/Log.h"
#include "resources/FileUtils.h"

namespace {

// Runs CGameConfig against small text files, shared fixtures and the packaged configuration,
// checking what each input leaves in its fields. The configuration is a singleton that reads its
// file through the process-wide FileUtils search path, so each load points that path at one
// folder, destroys the old instance and asks for a new one. SetUp and TearDown save and restore
// the FileUtils paths around every test. A pointer from an earlier load is dead after the next
// one. Later cases check the level lookups, the wire encoding of the blocks and the reason given
// when no game can be offered.
class CGameConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::FileUtils* files = eng::FileUtils::getInstance();
        savedRoot = files->getDefaultResourceRootPath();
        savedPaths = files->getSearchPaths();
        files->setDefaultResourceRootPath(nowhere.path);  // nothing found outside the folder given
        CGameConfig::destroyInstance();
    }
    void TearDown() override {
        CGameConfig::destroyInstance();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setDefaultResourceRootPath(savedRoot);
        files->setSearchPaths(savedPaths);
    }
    // A fresh configuration read from "gameSvrConfig.txt" in this folder.
    CGameConfig* load(const std::string& folder) {
        eng::FileUtils::getInstance()->setSearchPaths({folder});
        // The search path must already be set here, because the new instance reads its file while
        // getInstance() creates it. Without the destroy, getInstance() would hand back the
        // configuration of the previous folder.
        CGameConfig::destroyInstance();
        return CGameConfig::getInstance();
    }
    CGameConfig* loadFixture(const char* name) {
        // The closing slash matters: folders are used as plain prefixes, with the file name
        // appended directly, as loadText does.
        return load(std::string(VANTO_TEST_DATA) + "/config/" + name + "/");
    }
    CGameConfig* loadText(const std::string& text) {
        // The file has to be on disk before load(), which reads at once. Every call overwrites the
        // same file, so a test may loop over many texts.
        eng::FileUtils::getInstance()->writeStringToFile(text, written.path + CGameConfig::kFileName);
        return load(written.path);
    }

    // Stays empty for the whole test. It serves as the resource root, so a file absent from the
    // search folder is really absent and no packaged copy steps in.
    TempDir nowhere;
    TempDir written;
    // Held for TearDown, since FileUtils outlives the test and later tests in the same process
    // would otherwise search deleted folders.
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

// Copies as many entries as the count field says, fillers included: a level with two configured
// bets still yields five values, the last three being -1.
std::vector<int64_t> bets(const SGameLogicParam& level) {
    return std::vector<int64_t>(level.moneyBet, level.moneyBet + level.moneyBet_count);
}

TEST_F(CGameConfigTest, BlocksLevelsAndGlobalKeys) {
    CGameConfig* config = loadFixture("basic");
    EXPECT_TRUE(config->configLoaded);
    EXPECT_EQ(config->gameVersion, 7);
    EXPECT_EQ(config->numGameSvr, 3);
    EXPECT_EQ(config->videoReward, 777) << "a global key inside a block";
    EXPECT_EQ(config->supportPhone, "0900 111 222");
    EXPECT_EQ(config->supportMail, "") << "a line with two \"=\" is ignored";
    EXPECT_EQ(config->gameOrder, "3,1;2;7");
    EXPECT_EQ(config->shareReward, 0) << "nothing after the \"=\": ignored";

    // Blocks are stored by their position in the file, not by gameSvrId; further down, position 1
    // holds the block whose id is 2.
    const SGameSvrParam& b0 = config->gameSvrParams[0];
    EXPECT_EQ(b0.gameSvrId, 0);
    EXPECT_TRUE(b0.isEnable) << "blanks around the \"=\"";
    EXPECT_EQ(b0.numRoom, 5);
    EXPECT_EQ(b0.roomMaxUser, 4);
    EXPECT_EQ(b0.roomMaxViewer, 8);
    EXPECT_EQ(b0.jackpotCount, 12);
    EXPECT_TRUE(b0.autoCreateRoom);
    EXPECT_EQ(b0.minMoneyRatio, 10);
    EXPECT_EQ(b0.maxMoneyRatio, 40);
    EXPECT_EQ(b0.numGameLogicParam, 2) << "\"gameLogicParams=\" with no value opens no level";
    EXPECT_EQ(b0.gameLogicParams_count, 2u);

    const SGameLogicParam& l0 = b0.gameLogicParams[0];
    EXPECT_EQ(l0.id, 0);
    EXPECT_EQ(l0.minMoneyReq, 0);
    EXPECT_EQ(l0.maxMoneyReq, 100000);
    EXPECT_EQ(bets(l0), (std::vector<int64_t>{1000, 2000, -1, -1, -1}));
    EXPECT_EQ(l0.minUserReq, 2);
    EXPECT_TRUE(l0.canAutoStart);
    EXPECT_FALSE(l0.canAutoKick) << "\"True\" is not \"true\"";
    EXPECT_EQ(l0.minAutoBot, 1);
    EXPECT_EQ(l0.maxAutoBot, 3);
    EXPECT_EQ(l0.winTax, 5);
    EXPECT_EQ(l0.jackpotTax, 1);
    const SGameLogicParam& l1 = b0.gameLogicParams[1];
    EXPECT_EQ(l1.id, 1);
    // -1 stands for no upper bound, and both lookups in LevelLookups honour it.
    EXPECT_EQ(l1.maxMoneyReq, -1);
    EXPECT_EQ(bets(l1), (std::vector<int64_t>{5000, 10000, 20000, 50000, 100000}))
        << "bets beyond five dropped";
    EXPECT_EQ(l1.minUserReq, 3);

    // "[0]" opened block 1 without closing it, so the next block's keys overwrote it.
    EXPECT_EQ(config->gameSvrParams[1].gameSvrId, 2);
    EXPECT_TRUE(config->gameSvrParams[1].isEnable);
    EXPECT_EQ(config->gameSvrParams[1].numRoom, 3);
    // The two merged blocks share position 1, so position 2 keeps its defaults although numGameSvr
    // is 3.
    EXPECT_EQ(config->gameSvrParams[2].gameSvrId, 0);

    // Product lists: seven at most; an unset position stays empty.
    EXPECT_EQ(config->IAB_ID[6], "p7");
    EXPECT_EQ(config->IAB_VALUE[6], 70);
    EXPECT_EQ(config->IAP_ID[0], "only");
    EXPECT_EQ(config->IAP_ID[1], "");
}

TEST_F(CGameConfigTest, CountsAreClampedSoTheLoginResultEncodes) {
    // Capturing has to begin before the load, because the clamp is logged while the file is read.
    // The captured text can still be searched after stop().
    eng::LogCapture::start();
    CGameConfig* config = loadFixture("counts");
    eng::LogCapture::stop();
    EXPECT_EQ(config->numGameSvr, 15);
    EXPECT_TRUE(eng::LogCapture::contains("\"numGameSvr\" 40 clamped to 15"));
    EXPECT_EQ(config->gameSvrParams[0].numGameLogicParam, 2);
    EXPECT_EQ(config->gameSvrParams[0].gameLogicParams_count, 2u) << "no more levels sent than were read";
    EXPECT_EQ(config->gameSvrParams[1].gameLogicParams_count, 0u) << "a negative count becomes 0";
    // A late "numGameType" discards the levels read before it; a sixth level is ignored.
    const SGameSvrParam& b2 = config->gameSvrParams[2];
    // numGameLogicParam counts the levels read and gameLogicParams_count those that go on the
    // wire. Here they are 5 and 1, so one cannot stand in for the other.
    EXPECT_EQ(b2.numGameLogicParam, 5);
    EXPECT_EQ(b2.gameLogicParams[0].minMoneyReq, 7);
    EXPECT_EQ(b2.gameLogicParams[4].minMoneyReq, 99) << "keys after a refused sixth level go to the fifth";
    EXPECT_EQ(b2.gameLogicParams_count, 1u);

    CommandNotifyLoginResult result = CommandNotifyLoginResult_init_default;
    result.cmdId = 4;
    // nanopb encodes as many array entries as the count field says and fails when a count exceeds
    // the array's declared maximum. The same clamped number bounds the copy loop below, which
    // would otherwise run past the array.
    result.gameSvrParams_count = static_cast<pb_size_t>(config->numGameSvr);
    // Copying the whole struct brings the nested level and bet counts along, so the encoding below
    // tests those as well.
    for (int i = 0; i < config->numGameSvr; ++i) result.gameSvrParams[i] = config->gameSvrParams[i];
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(pbutil::encode(CommandNotifyLoginResult_fields, &result, 13245, bytes));
}

// Each room is built at start: a count from a damaged file must not exhaust the memory.
TEST_F(CGameConfigTest, RoomCountIsClampedToAThousand) {
    // A value passes two limits in turn. 99999999999 is first cut to the 32-bit maximum while
    // being read, then to 1000, which is why its log line shows 2147483647 and not the text from
    // the file.
    const struct {
        const char* value;
        int32_t expected;
        const char* logged;  // null: nothing logged
    } cases[] = {
        {"2000000000", 1000, "\"numRoom\" 2000000000 clamped to 1000"},
        {"99999999999", 1000, "\"numRoom\" 2147483647 clamped to 1000"},
        {"-4", 0, "\"numRoom\" -4 clamped to 0"},
        {"1000", 1000, nullptr},
        {"0", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        eng::LogCapture::start();
        // numGameSvr comes first because block keys are ignored until it is positive.
        CGameConfig* config =
            loadText(std::string("numGameSvr=1\n[\ngameSvrId=0\nnumRoom=") + c.value + "\n]\n");
        eng::LogCapture::stop();
        EXPECT_EQ(config->gameSvrParams[0].numRoom, c.expected);
        if (c.logged) {
            EXPECT_TRUE(eng::LogCapture::contains(c.logged));
        } else {
            // Looks for the bare quoted key, so a message about it in any wording fails the case.
            // This also relies on start() dropping what the earlier, clamped cases logged.
            EXPECT_FALSE(eng::LogCapture::contains("\"numRoom\""));
        }
    }
}

TEST_F(CGameConfigTest, NumbersBooleansAndKeyOrder) {
    CGameConfig* config = loadFixture("values");
    // Block keys before a positive "numGameSvr" are ignored; the block still counts.
    EXPECT_EQ(config->gameSvrParams[0].gameSvrId, 0);
    EXPECT_FALSE(config->gameSvrParams[0].isEnable);
    EXPECT_EQ(config->timeAutoCreateRoom, 15);
    EXPECT_EQ(config->rateAppReward, 2147483647) << "money values are 32-bit numbers";

    const SGameSvrParam& b = config->gameSvrParams[1];
    EXPECT_EQ(b.gameSvrId, 1);
    EXPECT_EQ(b.numRoom, 0) << "no digits";
    EXPECT_EQ(b.roomMaxUser, 12) << "reading stops at the first non-digit";
    EXPECT_EQ(b.jackpotCount, -7);
    EXPECT_EQ(b.minMoneyRatio, 2147483647);
    EXPECT_EQ(b.maxMoneyRatio, 0) << "blanks only";
    EXPECT_FALSE(b.autoCreateRoom);
    ASSERT_EQ(b.numGameLogicParam, 1);
    EXPECT_EQ(b.gameLogicParams[0].minMoneyReq, 0) << "a level key before the first level is ignored";
    // A negative bound is stored as written and not turned into -1, a difference that the lookups
    // by player and by money treat differently.
    EXPECT_EQ(b.gameLogicParams[0].maxMoneyReq, -2);
}

TEST_F(CGameConfigTest, MissingFileKeepsTheDefaults) {
    CGameConfig* config = load(nowhere.path);
    // The flag tells that reading has run, not that a file was found. A missing file shows in
    // numGameSvr staying 0.
    EXPECT_TRUE(config->configLoaded);
    EXPECT_EQ(config->hardModeLevel, -1);
    EXPECT_EQ(config->botGate, -1);
    EXPECT_EQ(config->numGameSvr, 0);
    EXPECT_EQ(config->timeDisableAI, 0);
    EXPECT_EQ(config->timeEnableAI, 9);
    EXPECT_TRUE(config->enableIAP);
    EXPECT_TRUE(config->batNT);
    EXPECT_EQ(config->gameVersion, 0);
    EXPECT_EQ(config->smsTopupLimit, 0);
    EXPECT_EQ(config->gameSvrParams[0].numGameLogicParam, 0);
}

TEST_F(CGameConfigTest, ReloadChangesGlobalKeysOnly) {
    CGameConfig* config = loadText("gameVersion=1\nnumGameSvr=1\n[\ngameSvrId=0\nnumRoom=4\n]\n");
    // Writes the file directly instead of using loadText, which would destroy the instance and
    // make the next read a first load.
    eng::FileUtils::getInstance()->writeStringToFile(
        "gameVersion=2\nnumGameSvr=1\n[\ngameSvrId=0\nnumRoom=9\n]\n", written.path + CGameConfig::kFileName);
    testing::internal::CaptureStdout();
    // Calling loadConfig() on an instance that has already read its file is what makes this a
    // reload.
    config->loadConfig();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("reload config..."), std::string::npos) << out;
    EXPECT_EQ(out.find("reading gameSvr"), std::string::npos) << "no block lines on a reload";
    EXPECT_EQ(config->gameVersion, 2);
    // The file now says 9, yet the block keeps 4 while gameVersion went from 1 to 2. A changed
    // block takes effect only in a new instance.
    EXPECT_EQ(config->gameSvrParams[0].numRoom, 4);
}

TEST_F(CGameConfigTest, StrSplitAndTrim) {
    using V = std::vector<std::string>;
    // Pieces are trimmed, and empty ones are kept at the start and in the middle but dropped after
    // the last separator. So "key=" gives one piece where "=value" gives two, which fits the
    // "basic" fixture, where a key with nothing after the "=" is ignored.
    const struct {
        std::string text;
        char c;
        V expected;
    } cases[] = {
        {"a,b,c", ',', {"a", "b", "c"}},
        {" a , b\t,\r\nc ", ',', {"a", "b", "c"}},
        {"a,,b", ',', {"a", "", "b"}},
        {"a,b,", ',', {"a", "b"}},
        {",a", ',', {"", "a"}},
        {"a,   ,b", ',', {"a", "", "b"}},
        {"key=", '=', {"key"}},
        {"=value", '=', {"", "value"}},
        {"", ',', {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGameConfig::strSplit(c.text, c.c), c.expected) << '"' << c.text << '"';
    // trim() changes its argument in place and leaves inner blanks alone.
    std::string text = " \t\f\v x y \r\n";
    CGameConfig::trim(text);
    EXPECT_EQ(text, "x y");
}

TEST_F(CGameConfigTest, LevelLookups) {
    // The windows are 1,000 up to 100,000 for level 0, 100,000 upward for level 1 and 50,000,000
    // upward for level 2, whose bound is -2. Levels 1 and 2 overlap from 50,000,000 on.
    CGameConfig* config = loadText(
        "numGameSvr=1\n[\ngameSvrId=0\nminMoneyRatio=10\nnumGameType=3\n"
        "gameLogicParams=0\nminMoneyReq=1000\nmaxMoneyReq=100000\nmoneyBet=1000,2000,5000\n"
        "gameLogicParams=1\nminMoneyReq=100000\nmaxMoneyReq=-1\nmoneyBet=10000\n"
        "gameLogicParams=2\nminMoneyReq=50000000\nmaxMoneyReq=-2\nmoneyBet=100000\n]\n");
    auto userWith = [](int64_t money) {
        SUserLoginData data;
        data.money = money;
        return CUserInfo(data);
    };
    // At 60,000,000 the lookup by player could take level 1 or level 2 and returns 1, so the
    // earlier level wins.
    const struct {
        int64_t money;
        int byPlayer;
        int byMoney;
    } cases[] = {
        {999, -1, -1},                                    // below the lowest level
        {1000, 0, 0},     {99999, 0, 0}, {100000, 1, 1},  // the upper bound is exclusive
        {60000000, 1, 1},
    };
    for (const auto& c : cases) {
        CUserInfo user = userWith(c.money);
        EXPECT_EQ(config->getJoinAbleGameType(&user, 0).id, c.byPlayer) << c.money;
        EXPECT_EQ(config->getJoinAbleGameType(c.money, 0).id, c.byMoney) << c.money;
    }
    // The level is returned by value, so "none found" is told by id -1 and callers must test it
    // before using other fields. The nullptr selects the overload taking a player.
    EXPECT_EQ(config->getJoinAbleGameType(nullptr, 0).id, -1);
    EXPECT_EQ(config->getJoinAbleGameType(1000, 5).id, -1) << "a block without levels";

    // Level 2 alone: a bound of -2 counts as no bound only in the lookup by player.
    config->gameSvrParams[0].gameLogicParams[1].minMoneyReq = 2000000000;
    // Level 1 now starts at 2,000,000,000, above this wallet, which leaves level 2 as the one
    // candidate.
    CUserInfo rich = userWith(60000000);
    EXPECT_EQ(config->getJoinAbleGameType(&rich, 0).id, 2);
    EXPECT_EQ(config->getJoinAbleGameType(60000000, 0).id, -1);

    CUserInfo user = userWith(25000);
    // A bet of -1 asks about the level alone, without checking a particular bet.
    EXPECT_TRUE(config->canJoinGameType(&user, 0, -1, 0));
    // The wallet must hold minMoneyRatio times the bet: 10 x 2000 = 20,000, within 25,000.
    EXPECT_TRUE(config->canJoinGameType(&user, 0, 2000, 0));
    EXPECT_FALSE(config->canJoinGameType(&user, 0, 5000, 0)) << "needs 10 x 5000";
    // 10 x 1500 = 15,000 would be affordable; the refusal comes from the bet missing in the
    // level's list.
    EXPECT_FALSE(config->canJoinGameType(&user, 0, 1500, 0)) << "not a bet of the level";
    EXPECT_FALSE(config->canJoinGameType(&user, 1, -1, 0)) << "outside the level's window";
    // Three levels were read, so index 3, like the negative index below, is refused instead of
    // being used on the array.
    EXPECT_FALSE(config->canJoinGameType(&user, 3, -1, 0));
    EXPECT_FALSE(config->canJoinGameType(&user, -1, -1, 0));
}

// The packaged file: every game in id order, every count encodable, the store products present.
TEST_F(CGameConfigTest, PackagedConfiguration) {
    CGameConfig* config = load(std::string(VANTO_RESOURCES) + "/");
    ASSERT_EQ(config->numGameSvr, 8);
    for (int g = 0; g < 8; ++g) {
        const SGameSvrParam& block = config->gameSvrParams[g];
        SCOPED_TRACE("game " + std::to_string(g));
        // Position and id must agree here, because the lookup below is given g as a block
        // position.
        EXPECT_EQ(block.gameSvrId, g);
        EXPECT_TRUE(block.isEnable);
        EXPECT_GT(block.numRoom, 0);
        EXPECT_GT(block.roomMaxUser, 0);
        EXPECT_GT(block.minMoneyRatio, 0);
        EXPECT_GE(block.maxMoneyRatio, block.minMoneyRatio);
        // Stops the test on a block without levels; the loop below would otherwise pass without
        // checking anything.
        ASSERT_GT(block.numGameLogicParam, 0);
        EXPECT_EQ(static_cast<int>(block.gameLogicParams_count), block.numGameLogicParam);
        for (int l = 0; l < block.numGameLogicParam; ++l) {
            const SGameLogicParam& level = block.gameLogicParams[l];
            EXPECT_EQ(level.id, l);
            EXPECT_GT(level.moneyBet[0], 0);
            EXPECT_GE(level.minUserReq, 1);
            EXPECT_LE(level.minAutoBot, level.maxAutoBot);
            // Bots may fill a table only when it has two seats: with one bot alone it would never play.
            EXPECT_LE(level.maxAutoBot, block.roomMaxUser > 2 ? block.roomMaxUser - 1 : block.roomMaxUser);
        }
        // A new account (300,000 chips) can play every game at its lowest bet.
        SGameLogicParam level = config->getJoinAbleGameType(300000, g);
        // Must stop here on id -1, since the bet read next would not belong to a real level.
        ASSERT_GE(level.id, 0);
        // The same rule as in canJoinGameType: with a ratio of 10, the first bet may be at most
        // 30,000. The first entry is taken as the lowest bet.
        EXPECT_GE(300000, block.minMoneyRatio * level.moneyBet[0]);
    }
    // The order counts: id and value are matched by position, and both product lists must carry
    // the same ids and values.
    const char* products[] = {"vantooff_1",  "vantooff_3",  "vantooff_5",  "vantooff_10",
                              "vantooff_20", "vantooff_50", "vantooff_100"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(config->IAB_ID[i], products[i]);
        EXPECT_EQ(config->IAP_ID[i], products[i]);
        EXPECT_GT(config->IAB_VALUE[i], 0);
        EXPECT_EQ(config->IAP_VALUE[i], config->IAB_VALUE[i]);
    }
}

}  // namespace

namespace {

// One game server block with what makes it a game, and the parts a case takes away.
std::string oneBlock(const std::string& numGameSvr, const std::string& blockLines) {
    // Every line in blockLines has to end with a newline, or the closing bracket would run into
    // the last value.
    return "numGameSvr=" + numGameSvr + "\n[\n" + blockLines + "]\n";
}
// Has no "numGameType", so the check for a game rests on a level having been opened. The 1 after
// "gameLogicParams" is the level's id, not a count.
const std::string kPlayable = "gameSvrId=3\nisEnable=true\nnumRoom=5\ngameLogicParams=1\nminMoneyReq=0\n";

}  // namespace

// A configuration whose every block is unplayable yields no game: the programs refuse it at start,
// and the reason names the key and the block.
TEST_F(CGameConfigTest, AConfigurationThatYieldsNoGameSaysWhy) {
    struct Case {
        const char* what;
        std::string text;
        std::string reason;  // a part of the reason; empty: a game is there
    };
    // The failing blocks each spoil one requirement of the playable one. The last case lacks them
    // all and reports "isEnable", which shows that this key is checked before the game id, the
    // rooms and the levels.
    const Case cases[] = {
        {"playable", oneBlock("1", kPlayable), ""},
        {"empty file", "", "\"numGameSvr\" is 0"},
        {"random bytes", "\x13\x7f\xc3(garbage)=\x01\n[[", "\"numGameSvr\" is 0"},
        {"no game servers", oneBlock("0", kPlayable), "\"numGameSvr\" is 0"},
        {"disabled", oneBlock("1", "gameSvrId=3\nisEnable=false\nnumRoom=5\ngameLogicParams=1\n"),
         "block 0: \"isEnable\" is not true"},
        {"no such game", oneBlock("1", "gameSvrId=9\nisEnable=true\nnumRoom=5\ngameLogicParams=1\n"),
         "block 0: \"gameSvrId\" 9 is no game"},
        {"no rooms", oneBlock("1", "gameSvrId=3\nisEnable=true\nnumRoom=0\ngameLogicParams=1\n"),
         "block 0: \"numRoom\" is 0"},
        {"no level", oneBlock("1", "gameSvrId=3\nisEnable=true\nnumRoom=5\n"),
         "block 0: no \"gameLogicParams\""},
        {"cut before the block", "numGameSvr=1\n", "block 0: \"isEnable\" is not true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string reason = loadText(c.text)->noGameReason();
        // The empty case needs its own exact comparison, because searching for an empty string
        // succeeds in any reason.
        if (c.reason.empty()) {
            EXPECT_EQ(reason, "");
        } else {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
    // This fixture leaves position 2 unfilled, so one playable block is enough for an empty
    // reason.
    EXPECT_EQ(loadFixture("basic")->noGameReason(), "");
}

TEST_F(CGameConfigTest, AValueOutsideThirtyTwoBitsIsClampedAndSaidSo) {
    eng::LogCapture::start();
    CGameConfig* config = loadText(
        "videoReward=9223372036854775807\nnumGameSvr=1\n[\ngameSvrId=3\n"
        "roomMaxUser=99999999999\n]\n");
    // The largest 64-bit number is cut to the largest 32-bit one instead of wrapping to a negative
    // reward.
    EXPECT_EQ(config->videoReward, 2147483647);
    EXPECT_TRUE(
        eng::LogCapture::contains("\"videoReward\" value 9223372036854775807 is outside 32 bits; read as "
                                  "2147483647"));
    // For a key inside a block the message also names the block's position, so the bad line can be
    // found in a file with many blocks.
    EXPECT_TRUE(eng::LogCapture::contains("\"roomMaxUser\" of block 0 value 99999999999 is outside 32 bits"));
    eng::LogCapture::stop();
}
