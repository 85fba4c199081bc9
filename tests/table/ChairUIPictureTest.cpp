// What a player sees of each game's seats panel, full, drawn by the software canvas in both
// languages over a table: pixel probes where the panel puts its seats, cards, chips and names.
// The PNGs stay in the build tree.
#include <memory>
#include <ostream>

#include "ChairFixture.h"
#include "resources/UserDefault.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "support/ScreenDriver.h"

namespace {

using testsupport::anyBright;

std::string out(const std::string& name) {
    return std::string(VANTO_TEST_OUTPUT) + "/" + name;
}

struct Table {
    const char* layout;
    int seats;
    int slots;   // card slots the game's panel walks
    bool poker;  // public cards and a pot
};

void PrintTo(const Table& table, std::ostream* os) {
    *os << table.layout;
}

// The hold'em table ("pokerChair", seven seats) is drawn by its own picture test, on its scene.
const Table kTables[] = {
    {"pokerHKChair", 5, 5, true},    {"binhChair", 4, 13, false}, {"tldlChair", 4, 13, false},
    {"tldlChairSolo", 2, 13, false}, {"talaChair", 4, 13, false},
};
const char* const kLanguages[] = {"vn", "en"};
const char* const kNames[] = {"Tôi", "Hoàng Long", "Minh", "Thu Trang", "Bảo Ngọc", "Đức Anh", "Lan"};

class ChairUIPictureTest : public ChairFixture, public ::testing::WithParamInterface<Table> {
  protected:
    // The felt the table scene lays under its panel.
    void lay() {
        eng::Sprite* felt = util_getSpriteFromImageJPG("bg_table_0");
        ASSERT_NE(felt, nullptr);
        felt->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        felt->setPosition(1280, 720);
        felt->setScale(2560 / felt->getContentSize().width, 1440 / felt->getContentSize().height);
        scene->addChild(felt, -1);
        eng::Sprite* centre = util_getSprite("ico_bg_table_center");
        centre->setPosition(1280, 720);
        scene->addChild(centre, -1);
    }

    // Every seat taken but the last, with money, a bet, cards; the dealer, the owner, a turn.
    void fill(const Table& table) {
        panel->updateAllPlayerPos(0);
        const int taken = table.seats - 1;
        for (int chair = 0; chair < taken; ++chair) {
            seat(chair, 100 + chair, kNames[chair], 150000 + 250000 * chair,
                 chair == 0 ? 0 : 1000 * chair * chair);
            panel->updateUserInfo(chair, kNames[chair],
                                  ("avt_0" + std::to_string(chair + 1) + ".png").c_str());
            const int count = table.poker ? (table.layout == std::string("pokerHKChair") ? 3 : 2) : 0;
            if (chair == 0 && count) {
                int* own = ChairUI::prepareCardsMem(count, 0);
                for (int k = 1; k <= count; ++k) own[k] = 51 - 4 * k;
                panel->updateCards(0, own, true);
                ChairUI::deleteCardsMem(own);
            } else if (chair != 0) {
                // Others show backs (the hold'em and stud panels draw them in their own rows).
                int* backs = ChairUI::prepareCardsMem(table.poker ? count : 6, -1);
                panel->updateCards(chair, backs, true);
                ChairUI::deleteCardsMem(backs);
            }
        }
        panel->updateUserInfo(1, true);
        panel->updateRoomOwner(0);
        panel->updateJackpot(12345678, false);
        if (table.poker) {
            int board[] = {12, 25, 38};
            panel->showPublicCards(3, board);
            panel->updatePotMoney(87500, false);
        }
        panel->changeTurn(1, 20.0f, 1.0f);
        seconds(2.5f);  // the public cards have turned
    }
};

TEST_P(ChairUIPictureTest, AFullTableShowsEverySeat) {
    const Table table = GetParam();
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        open(table.layout, table.seats, 0, table.slots);
        lay();
        fill(table);
        auto canvas = eng::SoftwareCanvas::create(1280, 720);
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(canvas->renderRunningScene());
        canvas->savePng(out(std::string("chairs_") + table.layout + "_" + lang + ".png"));

        for (int s = 0; s < table.seats; ++s) {
            SCOPED_TRACE(s);
            eng::ui::Widget* frame = widget("avaNo" + std::to_string(s));
            ASSERT_NE(frame, nullptr);
            const eng::Vec2 at = frame->getPosition();
            if (s < table.seats - 1) {
                // The name strip at the top of the frame carries white letters.
                EXPECT_TRUE(anyBright(*canvas, eng::Rect(at.x - 120, at.y + 150, 240, 40), 220)) << "name";
                EXPECT_TRUE(anyBright(*canvas, eng::Rect(at.x - 120, at.y - 190, 240, 40), 220)) << "money";
            } else {
                // The free seat: the invite button (the player is seated) over the empty seat.
                EXPECT_TRUE(widget("icoInvite" + std::to_string(s))->isVisible());
                EXPECT_TRUE(anyBright(*canvas, eng::Rect(at.x - 40, at.y - 40, 80, 80), 200)) << "invite";
            }
        }
        if (table.poker) {
            // The own cards fan out to the right of the bottom frame; the board in the middle.
            const eng::Vec2 own = widget("avaNo0")->getPosition();
            EXPECT_TRUE(anyBright(*canvas, eng::Rect(own.x + 160, own.y - 60, 100, 100), 230)) << "own cards";
            for (int k = 0; k < 3; ++k) {
                const eng::Vec2 card = widget("pCards" + std::to_string(k))->getPosition();
                EXPECT_TRUE(anyBright(*canvas, eng::Rect(card.x - 40, card.y - 60, 80, 120), 230))
                    << "board " << k;
            }
            const eng::Vec2 fourth = widget("pCards3")->getPosition();
            EXPECT_FALSE(widget("pCards3")->isVisible());
            EXPECT_FALSE(anyBright(*canvas, eng::Rect(fourth.x - 40, fourth.y - 60, 80, 120), 245))
                << "no 4th card";
            EXPECT_TRUE(widget("potMoney")->isVisible());
            // A bet chip beside seat 1's bet.
            EXPECT_NE(child(ChairUI::TAG_BET_CHIP + 2), nullptr);
        }
        // The jackpot counter under the light.
        ASSERT_NE(rootChild(ChairUI::TAG_JACKPOT_COUNTER), nullptr);
        const eng::Vec2 jackpot = rootChild(ChairUI::TAG_JACKPOT_COUNTER)->getPosition();
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(jackpot.x - 300, jackpot.y - 20, 600, 40), 200))
            << "jackpot digits";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChairUIPictureTest, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<Table>& info) {
                             return std::string(info.param.layout);
                         });

// A watcher sees the sit buttons on the free seats.
class ChairUIWatcherPictureTest : public ChairFixture {};

TEST_F(ChairUIWatcherPictureTest, AWatcherSeesWhereToSit) {
    eng::UserDefault::getInstance()->setStringForKey("lang", "en");
    open("pokerHKChair", 5, 5, 5);
    panel->cChair(0);
    seat(0, 100, "Hoàng Long", 300000);
    seat(3, 103, "Minh", 900000);
    auto canvas = eng::SoftwareCanvas::create(1280, 720);
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->renderRunningScene());
    canvas->savePng(out("chairs_watcher_en.png"));
    for (int s : {1, 2, 4}) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(widget("icoSit" + std::to_string(s))->isVisible());
        const eng::Vec2 at = widget("avaNo" + std::to_string(s))->getPosition();
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(at.x - 40, at.y - 40, 80, 80), 200));
        // The label under the button says so.
        EXPECT_TRUE(anyBright(*canvas, eng::Rect(at.x - 100, at.y - 130, 200, 60), 200)) << "sit label";
    }
}

}  // namespace
