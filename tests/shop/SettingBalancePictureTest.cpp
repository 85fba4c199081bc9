// The settings dialog is as wide as its rows: at 16:9 and 4:3, in both languages, the margin
// right of its rows matches the one left of them, and its right part shows the vibration switch
// and the version, with no empty half.
#include <algorithm>
#include <string>
#include <tuple>

#include "DlgMgr.h"
#include "LobbyBottomUI.h"
#include "SettingGUI.h"
#include "ShopSettingsFixture.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/Helper.h"
#include "ui/SwitchBt.h"

namespace {

using testsupport::worldBox;

// One screen shape: the window's frame in pixels, the design width for a design height of 1440,
// and the width of a canvas 720 high. All three keep the same ratio, so a canvas pixel spans two
// design units: 2560 / 1280 and 1920 / 960.
struct Shape {
    const char* name;
    float frameW, frameH, designW;
    int canvasW;
};
const Shape kShapes[] = {{"169", 1920, 1080, 2560, 1280}, {"43", 1440, 1080, 1920, 960}};
const char* const kLanguages[] = {"vn", "en"};

// The fixture already brings the gtest Test base, so the parameter comes through
// WithParamInterface; TestWithParam would add a second one.
class SettingBalancePictureTest : public ShopSettingsFixture,
                                  public ::testing::WithParamInterface<std::tuple<Shape, const char*>> {};

}  // namespace

TEST_P(SettingBalancePictureTest, TheRowsFillTheDialogWithEvenMargins) {
    const Shape shape = std::get<0>(GetParam());
    const char* lang = std::get<1>(GetParam());
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    view->setFrameSize(shape.frameW, shape.frameH);
    view->setDesignResolutionSize(shape.designW, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
    // The shape and the language are set before the lobby and the dialog are built, as their
    // layout and texts depend on both.
    store()->setStringForKey("lang", lang);
    lobbyWithSettingsOn();
    ASSERT_NE(current<LobbyScene>(), nullptr);
    current<LobbyScene>()->getBottomBar()->onSetting();
    frames(1);
    auto* dialog = dynamic_cast<SettingGUI*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(dialog, nullptr);
    // No frame runs between this picture and the measurements below, so the boxes and the pixels
    // describe the same layout.
    auto canvas =
        render(std::string("settings_balance_") + shape.name + "_" + lang + ".png", shape.canvasW, 720);
    ASSERT_NE(canvas, nullptr);
    const eng::Rect panel = worldBox(dialog);

    // The rows' extent: the switches (caption to track), the languages and the social row.
    float left = panel.getMaxX(), right = panel.getMinX();
    // Widens the extent by one node. It starts inverted, left at the panel's right edge and right
    // at its left edge, so the first box inside the panel replaces both.
    auto take = [&](eng::Node* node) {
        // A failed assert here leaves only the lambda; the test goes on with the failure recorded.
        ASSERT_NE(nullptr, node);
        const eng::Rect box = worldBox(node);
        left = std::min(left, box.getMinX());
        right = std::max(right, box.getMaxX());
    };
    for (const char* name : {SettingGUI::kNameAudio, SettingGUI::kNameVibration, SettingGUI::kNameInvite}) {
        eng::Node* track = eng::ui::Helper::seekNodeByName(dialog, name);
        ASSERT_NE(nullptr, track) << name;
        take(track);
        // The caption is the track's sibling under the switch, found by tag.
        take(track->getParent()->getChildByTag(SwitchBt::kTagCaption));
    }
    take(eng::ui::Helper::seekNodeByName(dialog, SettingGUI::kNameSocial));
    take(eng::ui::Helper::seekNodeByName(dialog, SettingGUI::kNameSocialNote));
    const float leftMargin = left - panel.getMinX(), rightMargin = panel.getMaxX() - right;
    EXPECT_GT(rightMargin, 0.0f) << "the rows run out of the dialog";
    // With 80 units on the left, the right margin must stay below 1.5 * 80 + 20 = 140.
    EXPECT_LT(rightMargin, 1.5f * leftMargin + 20) << "the dialog's right part stands empty: " << rightMargin
                                                   << " right of the rows, " << leftMargin << " left of them";

    // Its right quarter is drawn on: the vibration switch's green track and the version's ink.
    eng::Node* vibration = eng::ui::Helper::seekNodeByName(dialog, SettingGUI::kNameVibration);
    const eng::Rect track = worldBox(vibration);
    EXPECT_GT(track.getMidX(), panel.getMinX() + 0.6f * panel.size.width)
        << "the vibration switch stands right";
    bool green = false;
    // Samples the track's middle line every 4 units, clear of both ends, until one green pixel is
    // found.
    for (float x = track.getMinX() + 4; x < track.getMaxX() - 4 && !green; x += 4) {
        const eng::Color4B c = canvas->getPixelAt(eng::Vec2(x, track.getMidY()));
        // Green must lead red by more than 40, so a plain grey of 200 fails: 200 is not above 240.
        green = c.g > 120 && c.g > c.r + 40;
    }
    EXPECT_TRUE(green) << "the vibration switch's track is drawn";
    eng::Node* version = eng::ui::Helper::seekNodeByName(dialog, SettingGUI::kNameVersion);
    ASSERT_NE(nullptr, version);
    EXPECT_TRUE(testsupport::inside(worldBox(version), panel));
    EXPECT_TRUE(testsupport::anyBright(*canvas, worldBox(version), 180)) << "the version is drawn";
}

INSTANTIATE_TEST_SUITE_P(ShapesAndLanguages, SettingBalancePictureTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kLanguages)),
                         [](const auto& info) {
                             // Gives names such as 169_vn; gtest accepts only letters, digits and
                             // underscores here, and each name must be unique.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });
