#pragma once
// The test table: the table framework as a game's table uses it, for a game driven by its real
// client logic against the local server. A seats panel and the quit menu on the table scene
// base; every table operation goes through the base's behaviour unchanged. Not shipped.
#include <new>

#include "MenuQuitRoom.h"
#include "TableFixture.h"
#include "UtilNode.h"
#include "nodes/CreateWith.h"

class TestTable : public VantoScene {
  public:
    static TestTable* create() {
        return eng::createWith(new (std::nothrow) TestTable(), [](TestTable* t) { return t->init(); });
    }
    void onLoadScene() override {
        panel = RecordingPanel::create();
        seatsPanel = panel;
        addChild(panel, 2);
        quitMenu = MenuQuitRoom::create();
        const eng::Size screen = util_getScreenSize();
        quitMenu->setPosition(quitMenu->getSize().width, screen.height - quitMenu->getSize().height);
        addChild(quitMenu, 5);
    }
    void startGame(int value) override {
        ++starts;
        VantoScene::startGame(value);
    }
    void handleEndGameDone() override {
        ++handOvers;
        VantoScene::handleEndGameDone();
    }

    RecordingPanel* panel = nullptr;
    MenuQuitRoom* quitMenu = nullptr;
    int starts = 0;
    int handOvers = 0;

  protected:
    TestTable() = default;
};
