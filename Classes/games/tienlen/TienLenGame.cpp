// The Tiến lên folder's entry in the games list: the four-seat, two-seat and ranked tables.
#include "TLDLScene.h"

void registerGame_tienlen() {
    TLDLScene::registerTables();
}
