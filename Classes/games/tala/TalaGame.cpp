// The tala folder's entry in the games list: the Tá lả table.
#include "GameTalaScene.h"

void registerGame_tala() {
    GameTalaScene::registerTable();
}
