// The whole road of a player, through the real entry points only: encoded
// commands in, decoded messages out, one tick per second.
#include "ServerFixture.h"

namespace {

using RoadTest = ServerFixture;

TEST_F(RoadTest, Smoke) {
    login();
    EXPECT_EQ(count(kCmdNotifyLoginResult), 1);
    ASSERT_NE(me(), nullptr);
    EXPECT_EQ(me()->money, 300000);
}

}  // namespace
