/*
 * Draws a simple table with a background, the game's name, the room's bet text and the quit menu,
 * and no seats panel. The base's init calls onLoadScene once to build them; the base's loadScene,
 * run next, then adds no felt because there is no panel. Each update refreshes the bet text from
 * the current room.
 */
#include "PlainTable.h"

#include <new>
#include <string>

#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MenuQuitRoom.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilText.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"

namespace {
constexpr float kMenuMargin = 40.0f;
constexpr float kTitleAbove = 80.0f;
constexpr float kBetBelow = 40.0f;
const eng::Color3B kBetColour(255, 222, 111);
constexpr const char* kGameNameKey = "curServerId";

// The game's name: the text of "curServerId" followed by the game kind.
std::string gameName() {
    // Game kind 3, for example, looks up the text "curServerId3".
    const std::string key = std::string(kGameNameKey) + std::to_string(GlobalVar::curGameSvrId);
    return util_getText(key);
}
}  // namespace

PlainTable* PlainTable::create() {
    return eng::createWith(new (std::nothrow) PlainTable(), [](PlainTable* s) { return s->init(); });
}

void PlainTable::onLoadScene() {
    const eng::Size screen = util_getScreenSize();
    eng::Sprite* background = util_getSprite(Constants::ASS_BG_POKER);
    background->setPosition(screen.width / 2, screen.height / 2);
    util_resize4scr(background, true);
    addChild(background, 0);

    eng::Label* title = eng::Label::createWithBMFont(Constants::ASS_FONT_HUGE, gameName());
    if (title) {
        title->setPosition(screen.width / 2, screen.height / 2 + kTitleAbove);
        addChild(title, 1, kTagTitle);
    }
    eng::Label* bet = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, roomInfoText());
    if (bet) {
        bet->setColor(kBetColour);
        bet->setPosition(screen.width / 2, screen.height / 2 - kBetBelow);
        addChild(bet, 1, kTagBet);
    }

    quitMenu = MenuQuitRoom::create();
    if (quitMenu) {
        const eng::Size size = quitMenu->getSize();
        // No seat to stand up from at a table without seats.
        quitMenu->changeToTwoButtons();
        // Half the menu's size is added to the margin: a menu 100 wide gets x = 40 + 50 = 90.
        quitMenu->setPosition(kMenuMargin + size.width / 2, screen.height - kMenuMargin - size.height / 2);
        addChild(quitMenu, 2, kTagQuitMenu);
    }
}

void PlainTable::onUpdate(float) {
    // The label may not have been created, so it is looked up by tag and can be null.
    auto* bet = dynamic_cast<eng::Label*>(getChildByTag(kTagBet));
    if (!bet) return;
    const std::string text = roomInfoText();
    // Comparing first avoids setting the same text again on every update.
    if (bet->getString() != text) bet->setString(text);
}
