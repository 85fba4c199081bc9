// A player who switches the language sees every screen in it afterwards: the rebuilt lobby and
// the new settings dialog over it, and the screens he goes to next, draw no text that belongs to
// the language he left.
#include <set>
#include <string>

#include "DlgMgr.h"
#include "LobbyBottomUI.h"
#include "PokerRoomList.h"
#include "SettingGUI.h"
#include "ShopSettingsFixture.h"
#include "resources/Configuration.h"

namespace {

class SettingLanguageTest : public ShopSettingsFixture {
  protected:
    // The texts of one dictionary that the other language writes differently.
    static std::set<std::string> onlyIn(const std::string& lang, const std::string& other) {
        const eng::ValueMap mine =
            eng::Configuration::getInstance()->getValue("localize_" + lang).asValueMap();
        const eng::ValueMap theirs =
            eng::Configuration::getInstance()->getValue("localize_" + other).asValueMap();
        std::set<std::string> texts;
        for (const auto& [key, value] : mine) {
            if (value.getType() != eng::Value::Type::STRING || value.asString().empty()) continue;
            auto it = theirs.find(key);
            if (it != theirs.end() && it->second.getType() == eng::Value::Type::STRING &&
                it->second.asString() == value.asString())
                continue;
            texts.insert(value.asString());
        }
        return texts;
    }
    // Texts of the last frame that are texts of the language left behind.
    static std::vector<std::string> leftOver(const testsupport::ScreenDriver& driver,
                                             const std::set<std::string>& old) {
        std::vector<std::string> found;
        for (const std::string& text : driver.texts())
            if (old.count(text)) found.push_back(text);
        return found;
    }
};

}  // namespace

TEST_F(SettingLanguageTest, SwitchingToEnglishReachesTheLobbyTheDialogAndTheNextScreens) {
    struct Case {
        const char* from;
        const char* to;
    };
    for (const Case& c : {Case{"vn", "en"}, Case{"en", "vn"}}) {
        SCOPED_TRACE(c.to);
        store()->setStringForKey("lang", c.from);
        if (!current<LobbyScene>()) lobbyWithSettingsOn();
        testsupport::ScreenDriver driver;
        ASSERT_TRUE(driver.tap(LobbyBottomUI::kNameSetting));
        frames(1);
        ASSERT_TRUE(driver.showsText(util_getText("settingAudio")));
        const std::string before = util_getText("settingAudio");

        ASSERT_TRUE(driver.tap(std::string(SettingGUI::kNameLangPrefix) + c.to));
        frames(static_cast<int>(SettingGUI::kLoadingSeconds / kDt) + 2);  // the loading icon gone
        ASSERT_NE(current<LobbyScene>(), nullptr);
        ASSERT_NE(dynamic_cast<SettingGUI*>(DlgMgr::getInstance()->getCurrentDlg()), nullptr);
        const std::set<std::string> old = onlyIn(c.from, c.to);
        EXPECT_NE(before, util_getText("settingAudio"));
        EXPECT_TRUE(driver.showsText(util_getText("settingAudio"))) << "the new dialog in the new language";
        EXPECT_TRUE(driver.showsText(util_getText("setting")));
        EXPECT_EQ(std::vector<std::string>{}, leftOver(driver, old)) << "lobby and dialog";

        // The next screen: the hold'em room list.
        driver.back();
        ASSERT_EQ(nullptr, DlgMgr::getInstance()->getCurrentDlg());
        joinGameServer(3);
        ASSERT_TRUE(runUntil(
            [] { return current<PokerRoomList>() && current<PokerRoomList>()->getListCount() > 0; }));
        frames(2);
        EXPECT_GT(driver.texts().size(), 5u);
        EXPECT_EQ(std::vector<std::string>{}, leftOver(driver, old)) << "room list";
        // And back to the lobby for the other way round.
        driver.back();
        ASSERT_TRUE(runUntil([] { return current<LobbyScene>() != nullptr; }));
        frames(2);
    }
}
