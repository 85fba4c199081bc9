// The friends list and the mail dialog as a player sees them over the lobby, drawn by the
// software canvas in both languages at 16:9 and 4:3: probes where the dialogs put their title,
// rows and texts. The PNGs stay in the build tree.
#include <gtest/gtest.h>

#include <memory>

#include "GUIFriendList.h"
#include "ShopSocialFixture.h"
#include "SystemNoticesGUI.h"
#include "UtilNode.h"
#include "scene/GLView.h"
#include "sdl/SoftwareCanvas.h"
#include "support/PictureProbe.h"
#include "ui/VScrollList.h"

namespace {

using testsupport::anyBright;

// Draws the friends list and the mail dialog over a real lobby and probes the pixels where their
// texts belong. Each test walks every pair of screen and language: it stores the language,
// rebuilds the lobby for the screen, fills the shared friends or mail data, opens the dialog, runs
// frames and only then renders. Probe areas are derived from the nodes' own boxes in design units,
// so they follow the dialog when its size or scale changes. The dialog is closed before the next
// pass replaces the scene.
struct Screen {
    const char* name;
    int frameW, frameH, canvasW, canvasH;
};
// Both canvases are two thirds of their frame and half the design size. With the design height
// fixed at 1440, a 1920x1080 frame is 2560 units wide and a 1440x1080 frame 1920, so 1280 and 960
// canvas pixels both give half a pixel per unit. A new entry should keep its canvas in the frame's
// proportions.
const Screen kScreens[] = {{"169", 1920, 1080, 1280, 720}, {"43", 1440, 1080, 960, 720}};
const char* const kLanguages[] = {"vn", "en"};

class ShopSocialPictureTest : public ShopSocialFixture {
  protected:
    // The view is resized before the lobby scene is created, so that the scene is laid out for the
    // new width; the frames then let the replacement take effect. The width of 1920 passed here
    // does not decide the result: FIXED_HEIGHT keeps 1440 and derives the width from the frame.
    void useScreen(const Screen& screen) {
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        view->setFrameSize(static_cast<float>(screen.frameW), static_cast<float>(screen.frameH));
        view->setDesignResolutionSize(1920, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
        eng::Director::getInstance()->replaceScene(LobbyScene::scene());
        frames(2);
    }
    static std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name, const Screen& screen) {
        return testsupport::renderPicture(screen.canvasW, screen.canvasH,
                                          std::string(VANTO_TEST_OUTPUT) + "/" + name);
    }
    // A node's box on the screen, in design units.
    static eng::Rect worldBox(eng::Node* node) {
        // Converting two opposite corners brings in the scale of the node and its parents, which
        // the content size alone lacks. This holds for upright nodes; a rotated one would need all
        // four corners.
        const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2::ZERO);
        const eng::Vec2 b =
            node->convertToWorldSpace(eng::Vec2(node->getContentSize().width, node->getContentSize().height));
        return eng::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    }
};

// A negative game means the friend is in none, and gameType follows it: game 3 gives type 0, game
// -1 gives type -1.
sFriendInfo friendOf(const std::string& id, const std::string& name, uint32_t uid, int64_t money, int game) {
    sFriendInfo f;
    f.socialId = id;
    f.name = name;
    f.uid = uid;
    f.money = money;
    f.gameSvrId = game;
    f.gameType = game >= 0 ? 0 : -1;
    f.roomBet = -1;
    return f;
}

}  // namespace

TEST_F(ShopSocialPictureTest, TheFriendsListShowsTwoFriendsToARow) {
    for (const Screen& screen : kScreens) {
        for (const char* lang : kLanguages) {
            SCOPED_TRACE(std::string(screen.name) + " " + lang);
            // The language is stored before the lobby and the dialog are built, so both are
            // created under it.
            eng::UserDefault::getInstance()->setStringForKey("lang", lang);
            useScreen(screen);
            // Three friends are the smallest number that shows both a full row and a half-filled
            // one: two rows, holding two items and one.
            GlobalVar::friends = {friendOf("1", "Nguyễn Minh Anh", 0, 0, -1),
                                  friendOf("2", "Trần Quốc Bảo", 7, 2500000, 3),
                                  friendOf("3", "Lê Thu Hà", 8, 45000, -1)};
            GUIFriendList* list = GUIFriendList::create();
            ASSERT_NE(list, nullptr);
            list->show();
            list->refresh();
            frames(2);
            auto canvas = render(std::string("friends_") + screen.name + "_" + lang + ".png", screen);
            ASSERT_NE(canvas, nullptr);
            const eng::Rect box = worldBox(list);
            // Half a unit of tolerance on either side absorbs rounding in the scaled coordinates.
            EXPECT_GE(box.getMinX(), -0.5f) << "the dialog fits the screen";
            EXPECT_LE(box.getMaxX(), util_getScreenSize().width + 0.5f);
            // The title near the top, centred.
            EXPECT_TRUE(
                anyBright(*canvas, eng::Rect(box.getMidX() - 150, box.getMaxY() - 200, 300, 110), 200))
                << "title";
            // Each friend's name beside his frame.
            auto* rows = dynamic_cast<VScrollList*>(list->getChildByTag(GUIFriendList::kListTag));
            // A failed ASSERT leaves the whole test, so the remaining screens and languages are
            // not drawn.
            ASSERT_NE(rows, nullptr);
            ASSERT_EQ(2u, rows->getContainer()->getChildrenCount());
            for (eng::Node* row : rows->getContainer()->getChildren()) {
                for (eng::Node* item : row->getChildren()) {
                    // The name is looked for in the item's middle columns, from 35% to 65% of its
                    // width, and between 10% and 25% of its height below the top edge.
                    const eng::Rect at = worldBox(item);
                    EXPECT_TRUE(anyBright(
                        *canvas,
                        eng::Rect(at.getMinX() + at.size.width * 0.35f, at.getMaxY() - at.size.height * 0.25f,
                                  at.size.width * 0.3f, at.size.height * 0.15f),
                        180))
                        << "a name";
                }
            }
            list->close();
            frames(1);
        }
    }
}

TEST_F(ShopSocialPictureTest, TheMailDialogShowsItsRowsAndAnOpenMessage) {
    for (const Screen& screen : kScreens) {
        for (const char* lang : kLanguages) {
            SCOPED_TRACE(std::string(screen.name) + " " + lang);
            eng::UserDefault::getInstance()->setStringForKey("lang", lang);
            useScreen(screen);
            // The list must be empty before the dialog is created, or rows would take the place of
            // the no-mail text.
            SystemMail::msgs.clear();
            SystemNoticesGUI* empty = SystemNoticesGUI::create();
            DlgMgr::getInstance()->showDlg(empty, 100, false, true);
            frames(1);
            auto emptyCanvas = render(std::string("mail_empty_") + screen.name + "_" + lang + ".png", screen);
            ASSERT_NE(emptyCanvas, nullptr);
            // The list is hidden while there is no mail, but its box still gives the middle where
            // the text stands.
            const eng::Rect listBox = worldBox(empty->getList());
            EXPECT_TRUE(anyBright(*emptyCanvas,
                                  eng::Rect(listBox.getMidX() - 200, listBox.getMidY() - 40, 400, 80), 180))
                << "the no-mail text in the middle";
            DlgMgr::getInstance()->closeDlg(empty, false);

            SystemMessageData a, b, c;
            a.id = 1, a.title = "Chào mừng bạn đến với Vanto Offline!",
            a.content = "Nhận ngay 300K chip\nmiễn phí";
            // One read message between two unread ones puts both kinds of row in the picture.
            b.id = 2, b.title = "Quà Tết", b.content = "Đăng nhập mỗi ngày để nhận quà", b.read = true;
            c.id = 3, c.title = "Giải đấu cuối tuần", c.content = "Thứ bảy và chủ nhật";
            SystemMail::msgs = {a, b, c};
            SystemNoticesGUI* dialog = SystemNoticesGUI::create();
            DlgMgr::getInstance()->showDlg(dialog, 100, false, true);
            frames(2);
            auto canvas = render(std::string("mail_") + screen.name + "_" + lang + ".png", screen);
            ASSERT_NE(canvas, nullptr);
            const eng::Rect box = worldBox(dialog);
            EXPECT_GE(box.getMinX(), -0.5f);
            EXPECT_LE(box.getMaxX(), util_getScreenSize().width + 0.5f);
            for (int index = 0; index < 3; ++index) {
                // Rows are tagged with their message's index in msgs, not with its id.
                eng::Node* row = dialog->getList()->getContainer()->getChildByTag(index);
                ASSERT_NE(row, nullptr);
                const eng::Rect at = worldBox(row);
                // The row's scale on the screen, which turns offsets in the row's own units into
                // design units: at a scale of 0.9, the offset 280 becomes 252.
                const float s = at.size.width / SystemNoticesGUI::kItemWidth;
                EXPECT_TRUE(anyBright(
                    *canvas, eng::Rect(at.getMinX() + 280 * s, at.getMinY() + 120 * s, 300 * s, 60 * s), 180))
                    << "the title of row " << index;
            }
            // Opening marks the first message read, which is why msgs is filled afresh in each
            // pass. This picture is only kept as a PNG, with no probe on it.
            dialog->openMessage(0);
            frames(2);
            render(std::string("mail_open_") + screen.name + "_" + lang + ".png", screen);
            DlgMgr::getInstance()->closeDlg(dialog, false);
            frames(1);
        }
    }
}
