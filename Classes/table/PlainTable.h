#pragma once
// The plain table of a game whose own table is not built yet: the room's name and bet on a plain
// background, and the quit menu to leave by. The client's calls reach the base as on any table.
#include "VantoScene.h"

class MenuQuitRoom;

class PlainTable : public VantoScene {
  public:
    static constexpr int kTagTitle = 10;
    static constexpr int kTagBet = 11;
    static constexpr int kTagQuitMenu = 12;

    static PlainTable* create();
    void onLoadScene() override;
    // The room's name and bet follow the room.
    void onUpdate(float dt) override;

    MenuQuitRoom* getQuitMenu() const { return quitMenu; }

  protected:
    PlainTable() = default;

  private:
    MenuQuitRoom* quitMenu = nullptr;
};
