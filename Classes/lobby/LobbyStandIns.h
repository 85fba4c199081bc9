#pragma once
// Plain stand-ins for the two shop pieces the lobby's bottom bar shows, used while the shop
// has not registered its own (ShopHooks): a top-up button that asks util_showTopup, and a
// settings dialog with its title and a close button.
class Dlg;
namespace eng {
class Node;
}

namespace LobbyStandIns {

constexpr const char* kNameSettingClose = "btCloseSetting";
constexpr const char* kNameCharge = "btCharge";

// ChargeBt: the shop's when registered, else a plain button of the top-up picture.
eng::Node* createChargeBt();
// SettingGUI: the shop's when registered, else the plain dialog (not yet shown).
Dlg* createSettingGUI();

}  // namespace LobbyStandIns
