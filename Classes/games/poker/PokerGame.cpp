// The poker folder's entry in the games list: the Texas hold'em and Hong Kong stud tables.
#include "GamePokerUSScene.h"
#include "PokerHKScene.h"

void registerGame_poker() {
    GamePokerUSScene::registerTable();
    PokerHKScene::registerTable();
}
