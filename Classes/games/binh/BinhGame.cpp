// The binh folder's entry in the games list: the Mậu binh table.
#include "BinhScene.h"

void registerGame_binh() {
    BinhScene::registerTable();
}
