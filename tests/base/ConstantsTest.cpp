/*
 * Pins the values the process starts with and a sample of its constants: picture names, service
 * addresses, netmasks and the table of address blocks by country. A test environment copies the
 * globals before the first test, and one list of expectations then judges both that copy and a
 * second one taken after the reset. The constants tests share no state with this and change
 * nothing, so their order is free. The table test walks the blocks once, carrying the end of each
 * block to the next to prove order and separation together.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Constants.h"
#include "GlobalVar.h"
#include "UtilIP.h"

namespace {

// The globals a test reads, as they stood when the process started: taken before the first test
// runs (and so before any test or fixture could reset or change them).
struct StartSnapshot {
    // The values are copied, so a snapshot stays as it was when the globals change later. The two
    // pointers are only compared with null and never followed.
    int32_t gameVersion, curGameSvrId, randomNameCount, dailyGiftDay, gameState;
    bool isIPVN, needCheckIP, isLaunching;
    const BaseScene* curScene;
    const CUserInfo* myInfo;
    int32_t firstRunRounds, roomRandom;
    bool enableAudio, inRoom;

    static StartSnapshot take() {
        // The list fills the struct by position, so it must keep the order of the fields above.
        // Two swapped int32_t entries would still compile and then be judged against each other's
        // expectation.
        return {GlobalVar::gameVersion,
                GlobalVar::curGameSvrId,
                GlobalVar::randomNameCount,
                GlobalVar::dailyGiftDay,
                GlobalVar::gameState,
                GlobalVar::isIPVN,
                GlobalVar::needCheckIP,
                GlobalVar::isLaunching,
                GlobalVar::curScene,
                GlobalVar::myInfo,
                GlobalVar::myData.firstRunRounds,
                GlobalVar::myData.roomRandom,
                GlobalVar::myData.enableAudio,
                GlobalVar::myData.inRoom};
    }
};

// Zero until the environment fills it. Had that not happened, gameVersion would be 0 and the
// comparison with 5 would fail.
StartSnapshot atStart;

class TakeStartSnapshot : public ::testing::Environment {
  public:
    // Runs inside RUN_ALL_TESTS, when the globals of every source file have been initialised.
    // Taking the copy in the initialiser of atStart would depend on the order in which those files
    // are initialised.
    void SetUp() override { atStart = StartSnapshot::take(); }
};

// Registration has to happen before RUN_ALL_TESTS, which the initialiser of a namespace-scope
// variable achieves without a change to main. GoogleTest owns the environment and deletes it, so
// nothing here may.
const ::testing::Environment* const kSnapshot = ::testing::AddGlobalTestEnvironment(new TakeStartSnapshot);

// Uses EXPECT throughout, so one run reports each value that is off. Callers set a trace first,
// because the line of a failure is the same for both snapshots.
void expectStartValues(const StartSnapshot& v) {
    EXPECT_EQ(v.gameVersion, 5);
    EXPECT_TRUE(v.isIPVN);
    EXPECT_TRUE(v.needCheckIP);
    EXPECT_TRUE(v.isLaunching);
    EXPECT_EQ(v.curGameSvrId, -1);
    EXPECT_EQ(v.randomNameCount, -1);
    EXPECT_EQ(v.dailyGiftDay, 1);
    EXPECT_EQ(v.gameState, kConnNone);
    EXPECT_EQ(v.curScene, nullptr);
    EXPECT_EQ(v.myInfo, nullptr);
    EXPECT_EQ(v.firstRunRounds, -1);
    EXPECT_EQ(v.roomRandom, -1);
    EXPECT_FALSE(v.enableAudio) << "sound is switched on by the launch, not before";
    EXPECT_FALSE(v.inRoom);
}

}  // namespace

// The values the process starts with, and the reset that puts them back between tests.
TEST(GlobalVarTest, StartValues) {
    {
        SCOPED_TRACE("at the start of the process");
        expectStartValues(atStart);
    }
    // Each global written here gets a value other than its start value, such as 7 against 5 or 3
    // against -1. A reset that forgot one of them would therefore be noticed.
    GlobalVar::gameVersion = 7;
    GlobalVar::isIPVN = GlobalVar::needCheckIP = GlobalVar::isLaunching = false;
    GlobalVar::curGameSvrId = GlobalVar::randomNameCount = 3;
    GlobalVar::dailyGiftDay = 4;
    GlobalVar::gameState = kConnPlaying;
    GlobalVar::myData.firstRunRounds = GlobalVar::myData.roomRandom = 2;
    GlobalVar::myData.enableAudio = GlobalVar::myData.inRoom = true;
    GlobalVar::resetForTest();
    SCOPED_TRACE("after the reset");
    // Needs a fresh snapshot, since atStart still holds the values from before the first test.
    expectStartValues(StartSnapshot::take());
}

TEST(ConstantsTest, NamesThatShareAPictureAndSpotValues) {
    EXPECT_STREQ(Constants::ASS_BT_EXIT, Constants::ASS_BT_LOBBY_BACK);
    EXPECT_STREQ(Constants::ASS_ICO_BG_HELP, Constants::ASS_BG_HELP);
    // The doubled t belongs to the name of the picture. The constant's own name has one t, so the
    // two must not be brought into line here alone.
    EXPECT_STREQ(Constants::ASS_ICO_BET_METER, "ico_bet_metter");
    EXPECT_STREQ(Constants::ASS_ICO_HORIZON_LINE, "horizontalLine");
    EXPECT_STREQ(Constants::ASS_SND_FIREWORK_ALT, "firework2.mp3");
    EXPECT_STREQ(Constants::UI_G_TLDL_SOLO, "tldlChairSolo.json");
    // Vector equality includes the order of the packs, not just their names.
    EXPECT_EQ(Constants::ASS_CHECK_LIST, (std::vector<std::string>{"base", "cardgame", "emo"}));
    EXPECT_EQ(Constants::CONST_LIST_LANGUAGES.front(), "vn");
    EXPECT_EQ(Constants::CONST_COLOR_BT_GREEN, eng::Color3B(0, 252, 146));
    EXPECT_NE(Constants::CONST_URL_SERVER_WEB.find("/file?filepath="), std::string::npos);
    EXPECT_EQ(Constants::CONST_URL_SERVER_WEB, Constants::CONST_URL_SERVER_WEB_FOREIGN);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the address begins with the scheme.
    EXPECT_EQ(Constants::CONST_URL_CARD_SERVICE.rfind("https://", 0), 0u) << "card PINs travel encrypted";
}

TEST(ConstantsTest, TheSideServiceEndpointsShareOneBaseAddress) {
    // The 8 is the length of "/checkip". If the constant ended in anything else, the next line
    // would rebuild a different address and fail.
    const std::string base = Constants::CONST_URL_IP.substr(0, Constants::CONST_URL_IP.size() - 8);
    EXPECT_EQ(Constants::CONST_URL_IP, base + "/checkip");
    EXPECT_EQ(Constants::CONST_URL_VER_REVIEW, base + "/version");
    EXPECT_EQ(Constants::CONST_URL_CARD_SERVICE, base + "/service?card_type=%d&serialAndPin=%s");
    // Adding 3 steps over "://", so the search begins at the host. A slash found from there on
    // would mean that the base already carries a path.
    EXPECT_EQ(base.find('/', base.find("://") + 3), std::string::npos)
        << "scheme, host and port only: " << base;
}

TEST(ConstantsTest, NetmasksByPrefixLength) {
    EXPECT_STREQ(Constants::CONST_CIDR[0], "0.0.0.0");
    EXPECT_STREQ(Constants::CONST_CIDR[8], "255.0.0.0");
    EXPECT_STREQ(Constants::CONST_CIDR[24], "255.255.255.0");
    EXPECT_STREQ(Constants::CONST_CIDR[32], "255.255.255.255");
    for (int p = 0; p <= 32; ++p) {
        // Shifting a 32-bit value by 32 is undefined, so prefix 0 gets its mask directly. For
        // prefix 24 the shift is 8, giving 0xFFFFFF00, which is 255.255.255.0.
        const uint32_t mask = p == 0 ? 0u : ~0u << (32 - p);
        EXPECT_EQ(_IPToUInt(Constants::CONST_CIDR[p]), mask) << "prefix " << p;
    }
}

// The country table has its published shape: counts by prefix, first and last rows, every
// network aligned to its prefix, sorted and without overlaps.
TEST(ConstantsTest, CountryBlocksHaveTheirShape) {
    std::map<int, int> byPrefix;
    // Held in 64 bits because the end of a block is exclusive: a block reaching the last address
    // would end at 2^32, which wraps to 0 in 32 bits.
    uint64_t previousEnd = 0;
    for (int i = 0; i < Constants::kIpRangeCount; ++i) {
        const std::string block = Constants::CONST_IP_RANGE[i];
        const size_t slash = block.find('/');
        ASSERT_NE(slash, std::string::npos) << block;
        const int prefix = std::stoi(block.substr(slash + 1));
        ++byPrefix[prefix];
        const uint32_t network = _IPToUInt(block.substr(0, slash));
        // The shift is defined for prefixes from 1 to 32. The shortest prefix in the counts
        // expected below is 11.
        const uint32_t mask = ~0u << (32 - prefix);
        EXPECT_EQ(network & mask, network) << block << " is not aligned";
        // Equality is allowed, so a block may start exactly where the previous one ends.
        EXPECT_GE(network, previousEnd) << block << " overlaps or is out of order";
        previousEnd = uint64_t(network) + (uint64_t(1) << (32 - prefix));
    }
    // The counts add up to 327, so comparing the maps also fixes the number of blocks. A prefix
    // missing from this list, such as 25, may not occur at all.
    const std::map<int, int> expected = {{11, 4},  {12, 3},  {13, 3},  {14, 3},  {15, 3},  {16, 4},
                                         {17, 5},  {18, 27}, {19, 19}, {20, 22}, {21, 28}, {22, 149},
                                         {23, 16}, {24, 35}, {28, 2},  {29, 2},  {30, 2}};
    EXPECT_EQ(byPrefix, expected);
    const char* first[] = {"1.52.0.0/14",   "5.10.84.184/29", "14.0.16.0/20",
                           "14.160.0.0/11", "14.224.0.0/11",  "27.0.12.0/22"};
    const char* last[] = {"220.231.64.0/18", "221.121.0.0/18", "221.132.0.0/18",
                          "221.133.0.0/19",  "222.252.0.0/14", "223.27.104.0/21"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(Constants::CONST_IP_RANGE[i], first[i]);
        // Counts from six rows before the end, so last[5] is compared with the final row.
        EXPECT_STREQ(Constants::CONST_IP_RANGE[Constants::kIpRangeCount - 6 + i], last[i]);
    }
}
