// The login scene's address check and language chooser. No path of the game reaches them: the
// launch takes the stored language (or the first one) and the shop checks the address itself.
#include <string>

#include "Constants.h"
#include "GlobalVar.h"
#include "LoginScene.h"
#include "MsgBox.h"
#include "Util.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/UserDefault.h"

namespace {

// The scene the address answer reaches: the login scene on screen when it arrives, if any (the
// one that asked may be gone by then).
LoginScene* currentLoginScene() {
    // The cast gives null both when there is no current scene and when it is of another kind, such
    // as the lobby.
    return dynamic_cast<LoginScene*>(GlobalVar::curScene);
}

void storeLanguage(const std::string& code) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setStringForKey("lang", code);
    // Writes the choice out at once, so it does not depend on a later save.
    store->flush();
}

}  // namespace

void LoginScene::checkIP() {
    // The callback captures nothing, so an answer that comes late cannot touch a scene that is
    // already destroyed.
    util_checkIPVN([](bool inCountry) {
        if (LoginScene* scene = currentLoginScene()) {
            scene->checkIPDone(inCountry);
        } else {
            eng::log("address check answered after the login scene left; ignored");
        }
    });
}

void LoginScene::checkIPDone(bool inCountry) {
    GlobalVar::needCheckIP = false;
    GlobalVar::isIPVN = inCountry;
    if (!inCountry && eng::UserDefault::getInstance()->getStringForKey("lang", "").empty()) {
        // Choosing the first language before the chooser opens gives it one lit cell and leaves a
        // valid choice if the player just closes the box. The list must not be empty, as front()
        // has no value then.
        _language = Constants::CONST_LIST_LANGUAGES.front();
        storeLanguage(_language);
        // The delay runs as an action of this scene and ends with it, so the captured pointer is
        // not used after the scene is gone.
        runAction(eng::Sequence::create(eng::DelayTime::create(kLanguageChooserDelay),
                                        eng::CallFunc::create([this]() { showLanguageChooser(); })));
        // The content steps do not start on this path; they wait for saveLanguage().
        return;
    }
    eng::log("start download");
    startDownload();
}

void LoginScene::showLanguageChooser() {
    MsgBox* box = MsgBox::create();
    if (!box) return;
    // The download starts from this box's answer, so a touch outside must not dismiss it.
    box->closeOnOutsideTouch = false;
    box->callback = [this](bool accepted) { saveLanguage(accepted); };
    box->setTitleText(util_getText("language").c_str());
    box->show("", false, 0.0f);
    box->setOffsetContent(0.0f, kLanguageContentOffsetY);
    const eng::Size size = box->getContentSize();
    const auto& codes = Constants::CONST_LIST_LANGUAGES;
    // Centres the row: in a box 2000 wide, three languages start at 1000 - 600 = 400, and their
    // cells' centres fall at 600, 1000 and 1400.
    const float rowLeft = size.width / 2 - kLanguageCellWidth * static_cast<float>(codes.size()) / 2;
    for (size_t i = 0; i < codes.size(); ++i) {
        const std::string code = codes[i];
        eng::Node* cell = eng::Node::create();
        cell->setName(kNameLanguagePrefix + code);
        cell->setContentSize(eng::Size(kLanguageCellWidth, kLanguageCellHeight));
        cell->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        cell->setPosition(rowLeft + kLanguageCellWidth * (static_cast<float>(i) + 0.5f), size.height / 2);
        box->addChild(cell, kZOrderLanguageCell);
        const bool chosen = code == _language;
        // Without a flag picture the cell still shows the language's name and stays clickable.
        if (eng::Sprite* flag = util_getSprite(Constants::ASS_ICO_LANG_PREFIX + code)) {
            // In a cell 250 high the flag's centre is at 187.5 and the name's at 62.5.
            flag->setPosition(kLanguageCellWidth / 2, kLanguageCellHeight / 2 + kLanguageRowOffset);
            if (!chosen) flag->setOpacity(kLanguageDimOpacity);
            cell->addChild(flag);
        }
        eng::Label* name = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, util_getText(code));
        name->setPosition(kLanguageCellWidth / 2, kLanguageCellHeight / 2 - kLanguageRowOffset);
        if (!chosen) name->setColor(kLanguageDimColour);
        cell->addChild(name);
        util_addNodeClickCallback(
            cell, [this, code, box]() { onChooseLanguage(code, box); }, true);
    }
}

void LoginScene::onChooseLanguage(const std::string& code, MsgBox* box) {
    const std::string chosen = code;  // the caller's string belongs to the box removed below
    _language = chosen;
    storeLanguage(chosen);
    eng::log("login: language \"%s\"", chosen.c_str());
    if (box) box->removeFromParent();
    // Dimming is decided while the cells are built, so a new box is opened to show the new choice
    // instead of repainting the old one.
    showLanguageChooser();
}

// The answer itself does not matter: each tap on a language has already stored it, so accepting
// and declining both go on to the content steps.
void LoginScene::saveLanguage(bool) {
    startDownload();
}
