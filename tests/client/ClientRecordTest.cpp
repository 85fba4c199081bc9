// The player records the client makes never write the stored account: the login's copy, another
// record of the player built on the client side, and a copy taken of the server's own record. The
// server's record, beside them, reaches the account at once.
#include "CUserInfo.h"
#include "ClientFixture.h"
#include "Exchange.h"

namespace {

class ClientRecordTest : public ClientFixture {
  protected:
    static int64_t accountCredits() {
        return CBaseServer::getInstance()->getWorldStat(SWorldStat::kAccount).walletCredits;
    }
};

// Every road by which money and luck move on a record: a buy-in, a loss and a win at the table,
// a credit, luck points, and the stand-up that settles the table money.
void moveMoneyAndLuck(CUserInfo& record) {
    ASSERT_TRUE(record.buyIn(0, 1000));
    record.updateBuyInMoney(-400);
    record.updateBuyInMoney(+2500);
    record.addMoney(5000);
    record.addLuckyPt(3);
    record.luckyPt += 7;
    record.standUp(-1);
}

TEST_F(ClientRecordTest, NoRecordMadeOnTheClientSideWritesTheStoredAccount) {
    loginToLobby();
    CUserInfo* server = CBaseServer::getInstance()->getUserInfo(1u);
    ASSERT_NE(server, nullptr);
    ASSERT_NE(GlobalVar::myInfo, server);
    const sOfflineData before = Exchange::getUserData();
    const int64_t creditsBefore = accountCredits();

    SUserLoginData login;
    login.uid = 1;
    login.loginType = "u";
    login.userName = GlobalVar::myInfo->userName;
    login.money = GlobalVar::myInfo->money;
    CUserInfo another(login);  // a second record of the player, as any screen could make one
    CUserInfo copy(*server);   // a copy of the server's own record, persistent flag and all
    ASSERT_TRUE(copy.persistent);
    const struct {
        const char* what;
        CUserInfo* record;
    } cases[] = {
        {"the login's copy", GlobalVar::myInfo},
        {"another record made on the client side", &another},
        {"a copy of the server's record", &copy},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.record->reportsToStore()) << c.what;
        moveMoneyAndLuck(*c.record);
        const sOfflineData after = Exchange::getUserData();
        EXPECT_EQ(after.money, before.money) << c.what << " wrote chips to the stored account";
        EXPECT_EQ(after.luckyPt, before.luckyPt) << c.what << " wrote luck points to the stored account";
        EXPECT_EQ(accountCredits(), creditsBefore) << c.what << " moved the world's figures";
    }

    // The server's own record, for contrast: the same credit reaches the account and the figures.
    ASSERT_TRUE(server->reportsToStore());
    server->addMoney(5000);
    EXPECT_EQ(Exchange::getUserData().money, before.money + 5000);
    EXPECT_EQ(accountCredits(), creditsBefore + 5000);
}

}  // namespace
