// The login scene, the lobby with its terms and a group's list, drawn by the software canvas on a
// 4:3 screen (1920 x 1440 design units at 960 x 720 pixels) in both languages: everything a
// player needs stays on the screen, and nothing meant for the right edge runs past it.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "Constants.h"
#include "Dlg.h"
#include "DlgMgr.h"
#include "LobbyBottomUI.h"
#include "LobbyFixture.h"
#include "LobbyGameList.h"
#include "LobbyTopUI.h"
#include "MsgBox.h"
#include "ScreenDriver.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "scene/GLView.h"
#include "scheduler/Scheduler.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"

namespace {

using testsupport::anyBright;
using testsupport::worldBox;

// Searches depth first: a child is compared before its own subtree, and that subtree before the
// next sibling, so the first match in that order wins. The starting node's own tag is not
// compared, and the node must not be null.
eng::Node* findByTag(eng::Node* node, int tag) {
    for (eng::Node* child : node->getChildren()) {
        if (child->getTag() == tag) return child;
        if (eng::Node* found = findByTag(child, tag)) return found;
    }
    return nullptr;
}

// Used both as the design size and as the limits in expectOnScreen, so the two cannot drift apart.
constexpr float kW = 1920, kH = 1440;

class FourThreePictureTest : public LobbyFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        // Frame and design are both 4:3 (1440 / 1080 = 1920 / 1440), so fixing the height at 1440
        // leaves the width at 1920 and the limits match the visible area.
        view->setFrameSize(1440, 1080);
        view->setDesignResolutionSize(kW, kH, eng::ResolutionPolicy::FIXED_HEIGHT);
        // Set before a test builds its scene; the parameter is also the suffix of the picture's
        // name.
        eng::UserDefault::getInstance()->setStringForKey("lang", GetParam());
    }
    // The language keeps the two runs from overwriting each other: "login" with "vn" gives
    // login43_vn.png.
    static std::string out(const std::string& name) {
        return std::string(VANTO_TEST_OUTPUT) + "/" + name + "43_" + GetParam() + ".png";
    }
    static std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name) {
        return testsupport::renderPicture(960, 720, out(name));
    }
    // The node lies wholly on the 4:3 screen.
    static void expectOnScreen(eng::Node* node, const char* what) {
        // A missing node fails here under its own label and never reaches worldBox; the return
        // leaves only this helper, not the calling test.
        ASSERT_NE(node, nullptr) << what;
        const eng::Rect box = worldBox(node);
        // Half a design unit of slack, a quarter of a pixel at 960 across: a right edge at 1920.4
        // passes, one at 1921 fails.
        EXPECT_GE(box.getMinX(), -0.5f) << what;
        EXPECT_LE(box.getMaxX(), kW + 0.5f) << what;
        EXPECT_GE(box.getMinY(), -0.5f) << what;
        EXPECT_LE(box.getMaxY(), kH + 0.5f) << what;
    }
};

const char* const kLanguages[] = {"vn", "en"};

}  // namespace

TEST_P(FourThreePictureTest, TheLoginScene) {
    // The helper drops the pending login request, so the lobby does not replace this scene before
    // it is drawn.
    ASSERT_NE(showLoginSceneAlone(), nullptr);
    auto canvas = render("login");
    ASSERT_NE(canvas, nullptr);
    eng::Label* tip = loginLabel(LoginScene::kTagStatus);
    expectOnScreen(tip, "the tip");
    EXPECT_TRUE(anyBright(*canvas, worldBox(tip))) << "the tip is drawn";
}

TEST_P(FourThreePictureTest, TheLobby) {
    LobbyScene* scene = openLobby();
    ASSERT_NE(scene, nullptr);
    // Texts of the test's own, one with accented letters; the frame after them runs before the
    // picture is taken.
    scene->updateUserInfo("300K", "Trọng Phong");
    frames(1);
    auto canvas = render("lobby");
    ASSERT_NE(canvas, nullptr);
    eng::Node* inner = scene->getBottomBar()->getChildByTag(LobbyBottomUI::kTagInner);
    ASSERT_NE(inner, nullptr);
    for (int tag : {LobbyBottomUI::kTagAvatarFrame, LobbyBottomUI::kTagName, LobbyBottomUI::kTagMoney,
                    LobbyBottomUI::kTagCharge, LobbyBottomUI::kTagSetting}) {
        eng::Node* node = inner->getChildByTag(tag);
        // A part that is absent or hidden is passed over; one on show must both fit and be drawn.
        if (!node || !node->isVisible()) continue;
        expectOnScreen(node, ("bottom bar " + std::to_string(tag)).c_str());
        EXPECT_TRUE(anyBright(*canvas, worldBox(node), 120)) << "bottom bar " << tag << " is drawn";
    }
    expectOnScreen(findByTag(scene->getTopBar(), LobbyTopUI::kTagButton), "the social-login button");
    // The first tile is whole on the screen; the row scrolls for the rest.
    ASSERT_FALSE(scene->getGameList()->getTiles().empty());
    expectOnScreen(scene->getGameList()->getTiles()[0], "the first tile");
}

TEST_P(FourThreePictureTest, TheGroupList) {
    LobbyScene* scene = openLobby();
    ASSERT_NE(scene, nullptr);
    // Opened directly, so the test does not depend on the configured game order or on a tap.
    scene->getGameList()->showList({"1", "2", "7"});
    // Lets the list finish sliding in; measured earlier, its tiles would still be on their way.
    frames(20);
    auto canvas = render("lobby_group");
    ASSERT_NE(canvas, nullptr);
    Dlg* mini = DlgMgr::getInstance()->getCurrentDlg();
    ASSERT_NE(mini, nullptr);
    // Each button is a direct child of the list, tagged with its code as a number: "7" becomes tag
    // 7.
    for (int code : {1, 2, 7})
        expectOnScreen(mini->getChildByTag(code), ("group tile " + std::to_string(code)).c_str());
}

TEST_P(FourThreePictureTest, TheTerms) {
    // Goes through the real login because openLobby marks the terms as accepted before it builds
    // the lobby.
    reachLobby();
    LobbyScene* scene = current<LobbyScene>();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getTermsDialog(), nullptr);
    frames(20);
    auto canvas = render("terms");
    ASSERT_NE(canvas, nullptr);
    Dlg* terms = scene->getTermsDialog();
    expectOnScreen(terms, "the terms");
    testsupport::ScreenDriver driver;
    eng::Node* accept = driver.find("btAcceptLicense");
    expectOnScreen(accept, "the accept button");
    EXPECT_TRUE(anyBright(*canvas, worldBox(accept), 180)) << "the accept button is drawn";
}

TEST_P(FourThreePictureTest, TheLanguageChooser) {
    LoginScene* login = showLoginSceneAlone();
    ASSERT_NE(login, nullptr);
    // With the login request dropped, no lobby arrives during the 20 frames that follow.
    login->onChooseLanguage(GetParam(), nullptr);  // the chooser, with the language in use chosen
    frames(20);
    auto canvas = render("language");
    ASSERT_NE(canvas, nullptr);
    // The cast gives null for a dialog of another type, so the next check also proves that the
    // chooser is the one in front.
    auto* box = dynamic_cast<MsgBox*>(DlgMgr::getInstance()->getCurrentDlg());
    ASSERT_NE(box, nullptr);
    expectOnScreen(box, "the chooser");
    for (const std::string& code : Constants::CONST_LIST_LANGUAGES) {
        eng::Node* cell = box->getChildByName(std::string(LoginScene::kNameLanguagePrefix) + code);
        expectOnScreen(cell, code.c_str());
        EXPECT_TRUE(anyBright(*canvas, worldBox(cell), 150)) << code << " is drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FourThreePictureTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Becomes the end of the test's name, as in TheLobby/vn, so each
                             // entry of kLanguages must be unique and made of characters allowed
                             // in a test name.
                             return std::string(info.param);
                         });
