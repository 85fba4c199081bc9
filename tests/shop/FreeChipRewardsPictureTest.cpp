// The guest box as drawn: the text asking for the social login and, in place of the text
// buttons, the one picture button centred at the foot of the box.
#include <string>

#include "FreeChipRewards.h"
#include "RewardsPicture.h"
#include "nodes/Sprite.h"

namespace {

using testsupport::anyBright;
using testsupport::worldBox;

class FreeChipRewardsPictureTest : public RewardsPicture {
  protected:
    void SetUp() override {
        RewardsPicture::SetUp();
        openLobby();
    }
};

}  // namespace

TEST_F(FreeChipRewardsPictureTest, TheGuestBoxShowsTheSocialLoginPictureAlone) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        lobbyOn(kScreens[0], lang);
        EXPECT_FALSE(doInviteFriends());
        frames(1);
        MsgBox* box = topBox();
        ASSERT_NE(box, nullptr);
        auto canvas = render(std::string("guestbox_") + lang + ".png", kScreens[0]);
        ASSERT_NE(canvas, nullptr);

        eng::Node* picture = box->getChildByTag(MsgBox::kTagAccept);
        eng::Node* textButton = box->getChildByTag(MsgBox::kTagClose);
        ASSERT_TRUE(picture && textButton);
        EXPECT_TRUE(picture->isVisible());
        EXPECT_FALSE(textButton->isVisible()) << "no text button beside the picture";
        const eng::Rect button = worldBox(picture);
        const eng::Rect panel = worldBox(box);
        EXPECT_NEAR(button.getMidX(), panel.getMidX(), 1.0f) << "centred";
        EXPECT_TRUE(anyBright(*canvas, button, 150)) << "the picture is drawn";
        // The social-login picture (round and blue), not the yellow blank of the text buttons.
        const eng::Size frame = util_getSprite(Constants::ASS_BT_FB_RELOGIN)->getContentSize();
        EXPECT_EQ(picture->getContentSize().width, frame.width);
        EXPECT_EQ(picture->getContentSize().height, frame.height);
        const eng::Color4B middle = canvas->getPixelAt(eng::Vec2(button.getMidX(), button.getMidY() - 20));
        EXPECT_GT(middle.b, middle.r) << "blue, not yellow";
        EXPECT_EQ(box->getText(), util_getText("notFBLogin"));
        // The text between the lines, and nothing drawn where a second button would stand.
        EXPECT_TRUE(anyBright(
            *canvas, eng::Rect(panel.getMinX() + 150, panel.getMidY() - 60, panel.size.width - 300, 120),
            180))
            << "the text";
        EXPECT_FALSE(anyBright(*canvas,
                               eng::Rect(panel.getMinX() + panel.size.width / 4 - 100, button.getMinY(), 200,
                                         button.size.height),
                               150))
            << "no left button";
    }
}
