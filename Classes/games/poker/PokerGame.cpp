// The poker folder's entry in the games list: the Texas hold'em table.
#include "GamePokerUSScene.h"

void registerGame_poker() { GamePokerUSScene::registerTable(); }
