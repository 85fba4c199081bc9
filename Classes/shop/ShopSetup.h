#pragma once
// Fills the seams through which the app base, the client, the lobby and the tables reach the shop's
// dialogs (ShopHooks, AppHooks, ClientHooks, DlgMgr, LobbyScene). The game program calls it once at
// start-up, after the lobby and the tables have registered; a test may call it for the shop alone.
namespace ShopSetup {
void install();
}
