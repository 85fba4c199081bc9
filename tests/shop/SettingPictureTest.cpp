// What a player sees of the settings dialog over the lobby, drawn by the software canvas in both
// languages at 16:9 and 4:3: every part inside the panel, nothing lying over anything else, and
// pixel probes where the parts are. The PNGs stay in the build tree.
#include <memory>
#include <string>
#include <vector>

#include "DlgMgr.h"
#include "LobbyBottomUI.h"
#include "SettingGUI.h"
#include "ShopSettingsFixture.h"
#include "nodes/Label.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/Button.h"
#include "ui/SwitchBt.h"

namespace {

using testsupport::anyBright;
using testsupport::inside;
using testsupport::worldBox;

class SettingPictureTest : public ShopSettingsFixture {};

}  // namespace

// In both languages, at 16:9 and at 4:3: every text and picture inside the panel, none over another
// (a switch's caption clear of its track, the language row clear of the social row), and each
// drawn where it stands.
TEST_F(SettingPictureTest, TheDialogFitsItsPanelInBothLanguagesAtBothShapes) {
    struct Shape {
        const char* name;
        float frameW, frameH, designW;
        int canvasW;
    };
    reachLobby();
    ASSERT_NE(GlobalVar::myInfo, nullptr);
    for (const Shape& shape : {Shape{"169", 1920, 1080, 2560, 1280}, Shape{"43", 1440, 1080, 1920, 960}}) {
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        view->setFrameSize(shape.frameW, shape.frameH);
        view->setDesignResolutionSize(shape.designW, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
        for (const char* lang : {"vn", "en"}) {
            SCOPED_TRACE(std::string(shape.name) + " " + lang);
            store()->setStringForKey("lang", lang);
            eng::Director::getInstance()->replaceScene(LobbyScene::scene());
            frames(2);
            ASSERT_NE(current<LobbyScene>(), nullptr);
            GlobalVar::myData.enableAudio = true;
            GlobalVar::myData.enableVibration = false;
            GlobalVar::myData.enableInvite = true;
            current<LobbyScene>()->getBottomBar()->onSetting();
            frames(1);
            auto* dialog = dynamic_cast<SettingGUI*>(DlgMgr::getInstance()->getCurrentDlg());
            ASSERT_NE(dialog, nullptr);
            auto canvas =
                render(std::string("settings_") + shape.name + "_" + lang + ".png", shape.canvasW, 720);
            ASSERT_NE(canvas, nullptr);
            const eng::Rect panel = worldBox(dialog);
            EXPECT_TRUE(inside(panel, eng::Rect(0, 0, shape.designW, 1440))) << "the dialog on the screen";

            // What a player reads or touches: the dialog's own texts and pictures, each switch's
            // caption and track, and the social button.
            std::vector<std::pair<std::string, eng::Rect>> boxes;
            auto add = [&](const std::string& name, eng::Node* node) {
                const eng::Rect box = worldBox(node);
                EXPECT_TRUE(inside(box, panel)) << name << " inside the panel";
                boxes.emplace_back(name, box);
            };
            eng::Node* background = nullptr;
            for (eng::Node* child : dialog->getChildren()) {
                if (child->getTag() == kTagDimmingBackground) continue;
                const std::string name = child->getName().empty()
                                             ? "z" + std::to_string(child->getLocalZOrder()) + "@" +
                                                   std::to_string(int(child->getPositionX()))
                                             : child->getName();
                if (child->getChildrenCount() > 0 && child->getPosition() == eng::Vec2::ZERO)
                    background = child;
                else if (dynamic_cast<eng::Label*>(child) || dynamic_cast<eng::Sprite*>(child))
                    add(name, child);
            }
            ASSERT_NE(background, nullptr);
            for (eng::Node* child : background->getChildren()) {
                if (auto* toggle = dynamic_cast<SwitchBt*>(child)) {
                    eng::Node* track = toggle->getChildByTag(SwitchBt::kTagTrack);
                    add(track->getName() + " caption", toggle->getChildByTag(SwitchBt::kTagCaption));
                    add(track->getName(), track);
                    // The generated knob is wider than half the track: the word to read in each
                    // position ("on" with the knob at the right, "off" with it at the left) stays
                    // clear of it.
                    const bool value = toggle->getValue();
                    for (bool shown : {true, false}) {
                        toggle->setValue(shown);
                        ASSERT_EQ(track->getChildren().size(), 2u);
                        const eng::Rect word = worldBox(track->getChildren()[shown ? 0 : 1]);
                        const eng::Rect knob = worldBox(toggle->getChildByTag(SwitchBt::kTagKnob));
                        EXPECT_GT(word.size.width, 0.0f);
                        // A gap a player sees between the word and the knob's round edge.
                        constexpr float kGap = 8.0f;
                        const bool clear = shown ? word.getMaxX() <= knob.getMinX() - kGap
                                                 : word.getMinX() >= knob.getMaxX() + kGap;
                        EXPECT_TRUE(clear) << track->getName() << ": the knob covers or touches its word";
                    }
                    toggle->setValue(value);
                } else if (child->getName() == SettingGUI::kNameSocial) {
                    add(child->getName(), child);
                }
            }
            ASSERT_EQ(14u, boxes.size())
                << "title, version, note, 2 flags, 2 names, 3 captions, 3 tracks, button";
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(boxes[i].second.intersectsRect(boxes[j].second))
                        << boxes[i].first << " and " << boxes[j].first << " overlap";

            testsupport::ScreenDriver driver;
            const std::string account = GlobalVar::myInfo->loginType + GlobalVar::myInfo->userName;
            auto* version = dynamic_cast<eng::Label*>(driver.find(SettingGUI::kNameVersion));
            ASSERT_NE(version, nullptr);
            EXPECT_EQ(util_getAppVer() + "\n" + account, version->getString());
            EXPECT_TRUE(anyBright(*canvas, worldBox(version))) << "version and account";
            for (const char* name :
                 {SettingGUI::kNameSocial, SettingGUI::kNameSocialNote, SettingGUI::kNameAudio,
                  SettingGUI::kNameVibration, SettingGUI::kNameInvite}) {
                EXPECT_TRUE(anyBright(*canvas, worldBox(driver.find(name)), 120)) << name;
            }
            for (const char* code : {"vn", "en"}) {
                eng::Node* area = driver.find(std::string(SettingGUI::kNameLangPrefix) + code);
                ASSERT_NE(area, nullptr);
                const eng::Rect box = worldBox(area);
                // The flag in the upper half of its area, the name in the lower.
                EXPECT_TRUE(anyBright(
                    *canvas, eng::Rect(box.getMinX(), box.getMidY(), box.size.width, box.size.height / 2),
                    60))
                    << code << " flag";
                EXPECT_TRUE(anyBright(
                    *canvas, eng::Rect(box.getMinX(), box.getMinY(), box.size.width, box.size.height / 2),
                    150))
                    << code << " name";
            }
            // The band between the invitations row and the language row is plain panel.
            const float scale = dialog->getScale();
            const float h = dialog->getContentSize().height;
            EXPECT_FALSE(anyBright(*canvas,
                                   eng::Rect(panel.getMinX() + 60, panel.getMinY() + scale * (h - 740),
                                             panel.size.width - 120, scale * 40),
                                   120));
            driver.back();
            frames(1);
        }
    }
}
