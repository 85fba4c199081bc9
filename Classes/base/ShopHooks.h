#pragma once
// The shop, rewards and settings dialogs as the screens below them reach them. The shop library
// sits above the lobby and the tables, so it fills these at start-up; until it does (or in a test
// that leaves them empty) each helper logs that the dialog is not there and does nothing else.
#include <functional>

class Dlg;
namespace eng {
class Node;
}

struct ShopHooks {
    // util_showTopup: the shop hub in top-up mode (after the address and version check).
    std::function<void()> showTopup;
    // util_showFreeChip: the shop hub in free-chip mode, at z 100.
    std::function<void()> showFreeChip;
    // util_checkShowTopUP's silent address and version check, started while top-up is not allowed.
    std::function<void()> startTopupCheck;
    // ChargeBt: the glowing top-up button, initialised and autoreleased; a tap calls util_showTopup.
    std::function<eng::Node*()> createChargeBt;
    // SettingGUI's factory; the caller shows the dialog.
    std::function<Dlg*()> createSettingGUI;
    // SupportGoldWindow(amount), initialised; the caller shows it at z 100, modal, without animation.
    std::function<Dlg*(int amount)> createSupportGoldWindow;

    static ShopHooks& get();
    static void clear();
};

// The top-up gate: always true. While real-money top-up is not allowed yet it starts the silent check.
bool util_checkShowTopUP();
void util_showTopup();
void util_showFreeChip();
