// The slot folder's entry in the games list: the slot machine table.
#include "SlotScene.h"

void registerGame_slot() {
    SlotScene::registerTable();
}
