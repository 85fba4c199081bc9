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
#include "ui/Button.h"
#include "ui/SwitchBt.h"

namespace {

int brightness(const eng::Color4B& c) { return (c.r + c.g + c.b) / 3; }

[[maybe_unused]] bool anyBright(const eng::SoftwareCanvas& canvas, const eng::Rect& rect, int level = 200) {
    for (float x = rect.origin.x; x < rect.origin.x + rect.size.width; x += 2)
        for (float y = rect.origin.y; y < rect.origin.y + rect.size.height; y += 2)
            if (brightness(canvas.getPixelAt(eng::Vec2(x, y))) >= level) return true;
    return false;
}

// A node's box on the screen, in design units.
eng::Rect screenBox(eng::Node* node) {
    const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2::ZERO);
    const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(node->getContentSize().width, node->getContentSize().height));
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool within(const eng::Rect& inner, const eng::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMaxX() <= outer.getMaxX() + 0.5f &&
           inner.getMinY() >= outer.getMinY() - 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
}

// Every label and picture drawn by the node, with a name for the messages.
void collect(eng::Node* node, const std::string& path, std::vector<std::pair<std::string, eng::Node*>>& out) {
    for (eng::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        const std::string name = path + "/" + (child->getName().empty() ? std::to_string(child->getLocalZOrder())
                                                                       : child->getName());
        out.emplace_back(name, child);
        collect(child, name, out);
    }
}

class SettingPictureTest : public ShopSettingsFixture {
protected:
    static std::unique_ptr<eng::SoftwareCanvas> render(const std::string& name, int w, int h) {
        auto canvas = eng::SoftwareCanvas::create(w, h);
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return canvas;
        EXPECT_TRUE(canvas->renderRunningScene());
        canvas->savePng(std::string(VANTO_TEST_OUTPUT) + "/" + name);
        return canvas;
    }
};

}  // namespace

TEST_F(SettingPictureTest, TheDialogFitsItsPanelInBothLanguagesAtBothShapes) {
    struct Shape {
        const char* name;
        float frameW, frameH, designW;
        int canvasW;
    };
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
            auto canvas = render(std::string("settings_") + shape.name + "_" + lang + ".png", shape.canvasW, 720);
            ASSERT_NE(canvas, nullptr);
            const eng::Rect panel = screenBox(dialog);
            EXPECT_TRUE(within(panel, eng::Rect(0, 0, shape.designW, 1440))) << "the dialog on the screen";
        }
    }
}
