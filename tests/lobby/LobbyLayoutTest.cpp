// The layout files of Resources/ui: each one loads, every picture it names is in the generated
// atlases, and every widget the lobby's code looks up is there by name (with the tag the code
// also reads it by).
#include <filesystem>
#include <string>
#include <vector>

#include "CGameConfig.h"
#include "Constants.h"
#include "LobbyBottomUI.h"
#include "LobbyFixture.h"
#include "LobbyGameList.h"
#include "LobbyTopUI.h"
#include "UtilAsset.h"
#include "base/Log.h"
#include "nodes/Sprite.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"
#include "ui/Widget.h"

namespace {

class LobbyLayoutTest : public LobbyFixture {
  protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // Every atlas, for the tables' layouts as well as the lobby's.
        for (const char* atlas :
             {Constants::ASS_TEX_GUI, Constants::ASS_TEX_BASE, Constants::ASS_TEX_CARDGAME,
              Constants::ASS_TEX_TABLE, Constants::ASS_TEX_EMO, Constants::ASS_TEX_SLOT})
            ASSERT_TRUE(util_loadTexAtl(atlas, false)) << atlas;
    }
};

struct Lookup {
    const char* file;
    const char* name;
    int tag;  // -1: looked up by name only
};

}  // namespace

TEST_F(LobbyLayoutTest, EveryLayoutFileLoadsWithAllItsPictures) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VANTO_RESOURCES) + "/ui"))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        eng::LogCapture::clear();
        EXPECT_NE(nullptr, eng::ui::LayoutReader::getInstance()->widgetFromFile(file));
        EXPECT_FALSE(eng::LogCapture::contains(file))
            << (eng::LogCapture::lines().empty() ? "" : eng::LogCapture::lines()[0]);
    }
}

TEST_F(LobbyLayoutTest, EveryWidgetTheLobbyLooksUpIsInItsLayout) {
    const Lookup lookups[] = {
        {LobbyBottomUI::kLayoutFile, LobbyBottomUI::kNameInner, LobbyBottomUI::kTagInner},
        {LobbyBottomUI::kLayoutFile, LobbyBottomUI::kNameAvatar, LobbyBottomUI::kTagAvatarFrame},
        {LobbyBottomUI::kLayoutFile, LobbyBottomUI::kNameName, LobbyBottomUI::kTagName},
        {LobbyBottomUI::kLayoutFile, LobbyBottomUI::kNameCoin, -1},
        {LobbyBottomUI::kLayoutFile, LobbyBottomUI::kNameMoney, LobbyBottomUI::kTagMoney},
        {LobbyBottomUI::kLayoutFile, LobbyBottomUI::kNameSetting, LobbyBottomUI::kTagSetting},
        {LobbyTopUI::kLayoutFile, LobbyTopUI::kNameButton, LobbyTopUI::kTagButton},
        {LobbyGameList::kLayoutFile, LobbyGameList::kNameRow, -1},
    };
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(std::string(l.file) + " " + l.name);
        eng::ui::Widget* root = eng::ui::LayoutReader::getInstance()->widgetFromFile(l.file);
        ASSERT_NE(root, nullptr);
        eng::Node* node = eng::ui::Helper::seekNodeByName(root, l.name);
        ASSERT_NE(node, nullptr);
        if (l.tag >= 0) {
            EXPECT_EQ(l.tag, node->getTag());
        }
    }
    // The bar's parts hang straight off its root, where the code finds them by tag.
    eng::ui::Widget* bottom =
        eng::ui::LayoutReader::getInstance()->widgetFromFile(LobbyBottomUI::kLayoutFile);
    for (int tag : {LobbyBottomUI::kTagAvatarFrame, LobbyBottomUI::kTagName, LobbyBottomUI::kTagMoney,
                    LobbyBottomUI::kTagSetting})
        EXPECT_NE(nullptr, bottom->getChildByTag(tag)) << tag;
    eng::ui::Widget* top = eng::ui::LayoutReader::getInstance()->widgetFromFile(LobbyTopUI::kLayoutFile);
    EXPECT_NE(nullptr, top->getChildByTag(LobbyTopUI::kTagButton));
}

// Every tile of the packaged game order, and every code of its groups, has its picture and a
// caption in both languages that fits across its tile.
TEST_F(LobbyLayoutTest, EveryPackagedTileHasAPictureAndACaptionThatFits) {
    // The row's captions are drawn in the huge font, a group list's in the big one.
    std::vector<std::pair<std::string, const char*>> entries;
    for (const std::string& entry : CGameConfig::strSplit(CGameConfig::getInstance()->gameOrder, ',')) {
        entries.emplace_back(entry, Constants::ASS_FONT_HUGE);
        if (entry.find(';') != std::string::npos)
            for (const std::string& code : CGameConfig::strSplit(entry, ';'))
                entries.emplace_back(code, Constants::ASS_FONT_BIG);
    }
    ASSERT_GE(entries.size(), 7u);
    for (const char* lang : {"vn", "en"}) {
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        for (const auto& [entry, font] : entries) {
            SCOPED_TRACE(std::string(lang) + " " + entry);
            const std::string name = std::string(LobbyGameList::kPicturePrefix) + entry;
            ASSERT_TRUE(util_checkHasFrameName(name));
            const std::string caption = util_getText(name);
            EXPECT_NE(name, caption) << "a text of its own";
            const float width = util_getSprite(name)->getContentSize().width;
            eng::Label* label = eng::Label::createWithBMFont(font, caption);
            EXPECT_LE(label->getContentSize().width, width - 20) << caption;
        }
    }
}
