/*
 * Registers the games afresh and checks that each kind ends up either with a table or with a log
 * line naming it.
 */
#include <gtest/gtest.h>

#include <string>

#include "CGameConfig.h"
#include "GamesList.h"
#include "VantoScene.h"
#include "base/Log.h"

namespace {

TEST(GamesListTest, EveryGameKindHasItsTableOrIsNamedInTheLog) {
    // Factories set earlier in the process would hide a kind that registerGames leaves out.
    for (int kind = 0; kind < kGameKindCount; ++kind) VantoScene::setTableFactory(kind, nullptr);
    eng::LogCapture::start();
    registerGames();
    EXPECT_TRUE(VantoScene::hasTableFor(kGamePokerUS)) << "the hold'em table is on the list";
    for (int kind = 0; kind < kGameKindCount; ++kind) {
        // The opening bracket ends the number, so kind 1 does not match a line about kind 12.
        const std::string line = "game kind " + std::to_string(kind) + " (";
        EXPECT_NE(VantoScene::hasTableFor(kind), eng::LogCapture::contains(line))
            << "kind " << kind << ": a table, or a log line naming the kind, never both or neither";
    }
    EXPECT_FALSE(VantoScene::hasTableFor(-1));
    EXPECT_FALSE(VantoScene::hasTableFor(kGameKindCount));
    eng::LogCapture::stop();
}

}  // namespace
