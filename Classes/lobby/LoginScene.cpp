/*
 * Builds the login screen and leads from start-up to the server connection. init() calls
 * loadScene(), which lays out the nodes and enters startDownload(); runStep() gives each content
 * pack the member to call when it is done, so control passes through three packs to loadContents()
 * and loadGUIFileDone(), which connects or shows the error box. Nodes are looked up by tag at each
 * use and skipped when absent. GlobalVar::checkedDownload lets a later login scene skip the packs,
 * and GlobalVar::isLaunching limits the preload to one pass.
 */
#include "LoginScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "AppHooks.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "MsgBox.h"
#include "NetworkManager.h"
#include "PlatformCall.h"
#include "Util.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/BMFontConfiguration.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/Sprite.h"
#include "resources/AudioEngine.h"
#include "resources/FileUtils.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/LoadingIcon.h"
#include "ui/ProgressBar.h"

namespace {

constexpr float kLabelScale = 0.7f;
constexpr float kStatusLineWidth = 1500.0f;
constexpr float kStatusY = 60.0f;
constexpr float kProgressY = 90.0f;
// A first placement only: startDownload() moves both labels to the ends of the progress bar once
// the bar's width is known.
constexpr float kProgressHalfSpan = 800.0f;
constexpr float kProgressBarY = 140.0f;
constexpr float kIconY = 200.0f;
constexpr float kIconScale = 0.5f;
constexpr float kShadeHeight = 500.0f;
// A factor to multiply a byte count by: 1572864 bytes give 1.5.
constexpr double kBytesPerMB = 1.0 / 1048576.0;
const eng::Color3B kProgressColour(247, 247, 247);

const char* const kPreloadSounds[] = {
    Constants::ASS_SND_BET,         Constants::ASS_SND_CLICK,        Constants::ASS_SND_EMOTICON,
    Constants::ASS_SND_JACKPOT,     Constants::ASS_SND_JOINLEFTROOM, Constants::ASS_SND_MYTURN,
    Constants::ASS_SND_REVEAL_CARD, Constants::ASS_SND_PREJACKPOT,   Constants::ASS_SND_POT,
    Constants::ASS_SND_WIN,
};

// Judged by the stored user name alone, so later starts still count as the first run until a name
// has been stored.
bool firstRunOfInstallation() {
    return eng::UserDefault::getInstance()->getStringForKey("vantoUserName", "").empty();
}

// A packaged file and its picture page (same name, ".png").
bool fontFilesExist(const std::string& fnt) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    return files->isFileExist(fnt) && files->isFileExist(util_getFileNameWithoutExt(fnt) + ".png");
}

}  // namespace

std::vector<std::string> loginTips() {
    std::vector<std::string> tips;
    const eng::Value value = util_getConfig("tips");
    if (value.getType() != eng::Value::Type::VECTOR) return tips;
    for (const eng::Value& tip : value.asValueVector()) tips.push_back(tip.asString());
    return tips;
}

LoginScene* LoginScene::create() {
    return eng::createWith(new (std::nothrow) LoginScene(), [](LoginScene* s) { return s->init(); });
}

eng::Scene* LoginScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    LoginScene* layer = LoginScene::create();
    // If the layer cannot be built, the scene is returned empty rather than null.
    if (layer) scene->addChild(layer, 0, 0);
    return scene;
}

bool LoginScene::init() {
    if (!BaseScene::init()) return false;
    _language.clear();
    // When the packs answer at once, the whole chain up to connect() runs inside this call.
    // GlobalVar::curScene is set only afterwards, so code reached from the chain still sees its
    // earlier value.
    loadScene();
    GlobalVar::curScene = this;
    return true;
}

void LoginScene::prepareAndLoadLobby() {
    eng::Director::getInstance()->replaceScene(LobbyScene::scene());
}

// Gives null when the tag is missing or belongs to another kind of node, which is why callers test
// the result.
eng::Label* LoginScene::label(int tag) const {
    return dynamic_cast<eng::Label*>(getChildByTag(tag));
}

void LoginScene::setStatus(const std::string& text) {
    if (eng::Label* status = label(kTagStatus)) status->setString(text);
}

void LoginScene::clearProgressLabels() {
    for (int tag : {kTagProgressLeft, kTagProgressRight})
        if (eng::Label* l = label(tag)) l->setString("");
}

void LoginScene::loadScene() {
    DlgMgr::getInstance()->clearAll();
    util_loadTexAtl(Constants::ASS_TEX_GUI, false);
    const eng::Size screen = util_getScreenSize();
    const float w = screen.width;
    const float h = screen.height;

    eng::Sprite* background = util_getSprite(Constants::ASS_BG_LOGIN);
    // Pinned by the middle of its top edge, so scaling the picture keeps that edge on the top of
    // the screen.
    background->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    background->setPosition(w / 2, h);
    util_resize4scr(background, true);
    addChild(background);

    // Dark at the bottom edge, so the texts stand out on any background.
    eng::LayerGradient* shade =
        eng::LayerGradient::create(eng::Color4B(0, 0, 0, 0), eng::Color4B(0, 0, 0, 255));
    shade->setContentSize(eng::Size(w, kShadeHeight));
    shade->setPosition(0, 0);
    addChild(shade);

    LoadingIcon* icon = LoadingIcon::create();
    icon->setTag(kTagLoadingIcon);
    icon->setScale(kIconScale);
    icon->setPosition(w / 2, kIconY);
    icon->startAnimation();
    icon->hideBG();
    // Stays hidden during the content steps; loadContents() shows it.
    icon->setVisible(false);
    addChild(icon);

    // The line width makes long tips wrap. It applies before scaling, so 1500 at a scale of 0.7
    // takes 1050 on the screen.
    eng::Label* status = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, kConnectingText,
                                                      eng::TextHAlignment::CENTER, kStatusLineWidth);
    status->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    status->setPosition(w / 2, kStatusY);
    status->setColor(eng::Color3B::WHITE);
    status->setScale(kLabelScale);
    addChild(status, 0, kTagStatus);

    eng::Label* left = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, "");
    // The left text is anchored at its left end and the right one at its right end, so both grow
    // towards the middle. On a screen 2560 wide they start at 480 and 2080.
    left->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    left->setPosition(w / 2 - kProgressHalfSpan, kProgressY);
    left->setColor(kProgressColour);
    left->setScale(kLabelScale);
    addChild(left, 0, kTagProgressLeft);

    eng::Label* right = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, "");
    right->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
    right->setPosition(w / 2 + kProgressHalfSpan, kProgressY);
    right->setColor(kProgressColour);
    right->setScale(kLabelScale);
    addChild(right, 0, kTagProgressRight);

    // Reset before the chain starts, because startDownload() reads isIPVN for its first-run event.
    GlobalVar::curGameSvrId = -1;
    GlobalVar::needCheckIP = false;
    GlobalVar::isIPVN = true;
    eng::log("start download");
    // Has to stay last: the steps find the labels and the icon by tag, so these must already be
    // children of the scene.
    startDownload();
}

// Runs one pack and remembers which member comes next. That member may be called before this
// function returns, so callers do no work after runStep().
void LoginScene::runStep(const std::string& pack, const std::string& step, void (LoginScene::*next)()) {
    setStatus(util_getText("requestFileInfo"));
    // The packaged content check answers before it returns, while this scene is being built.
    util_checkAndDownload(
        util_buildContentURL(pack), [this, next]() { (this->*next)(); }, pack,
        [this, step](int64_t bytes, int64_t received, int64_t expected) {
            progressCB(bytes, received, expected, step);
        });
}

void LoginScene::startDownload() {
    // Set once the packs have been handled. A login scene built later goes straight on and gets no
    // progress bar.
    if (GlobalVar::checkedDownload) {
        loadContents();
        return;
    }
    if (firstRunOfInstallation()) {
        GlobalVar::myData.firstRunRounds = 0;
        PlatformCall::logEvent("start download", "1.0");
        if (GlobalVar::isIPVN) PlatformCall::logEvent("from VN", "1.0");
    }
    PlatformCall::addLikeBtn();

    ProgressBar* bar = ProgressBar::create();
    bar->setInfo(0, 1, false);
    bar->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    bar->setPosition(util_getScreenSize().width / 2, kProgressBarY);
    // Shown by the first progress report, so a pack that reports none leaves it hidden.
    bar->setVisible(false);
    addChild(bar, 0, kTagProgressBar);

    clearProgressLabels();
    // Lines the two labels up with the bar's ends: a bar 1000 wide on a screen 2560 wide puts them
    // at 780 and 1780.
    const float half = bar->getContentSize().width / 2;
    const float mid = util_getScreenSize().width / 2;
    if (eng::Label* l = label(kTagProgressLeft)) l->setPositionX(mid - half);
    if (eng::Label* l = label(kTagProgressRight)) l->setPositionX(mid + half);

    eng::log("start request ");
    runStep(Constants::ASS_TEX_BASE, "1/3", &LoginScene::downloadCardGameTexture);
}

void LoginScene::downloadCardGameTexture() {
    // Hides what the previous pack left behind; progressCB() shows the bar again if this pack
    // reports progress.
    if (eng::Node* bar = getChildByTag(kTagProgressBar)) bar->setVisible(false);
    clearProgressLabels();
    runStep(Constants::ASS_TEX_CARDGAME, "2/3", &LoginScene::downloadEmoticons);
}

void LoginScene::downloadEmoticons() {
    if (eng::Node* bar = getChildByTag(kTagProgressBar)) bar->setVisible(false);
    clearProgressLabels();
    runStep(Constants::ASS_TEX_EMO, "3/3", &LoginScene::loadContents);
}

// Works from the running totals and leaves the first count unused. With 3145728 of 12582912 bytes
// the bar gets 0.25 and the right label reads "[3.0MB/12.0MB]". An expected total of zero gives 0
// instead of a division by zero.
void LoginScene::progressCB(int64_t, int64_t totalReceived, int64_t totalExpected, const std::string& step) {
    auto* bar = dynamic_cast<ProgressBar*>(getChildByTag(kTagProgressBar));
    const float fraction =
        totalExpected > 0
            ? static_cast<float>(static_cast<double>(totalReceived) / static_cast<double>(totalExpected))
            : 0.0f;
    if (bar) {
        bar->setVisible(true);
        bar->setPercentage(0, fraction);
    }
    setStatus(util_getText("downloadStat"));
    if (eng::Label* l = label(kTagProgressLeft)) l->setString("[" + step + "]");
    char megabytes[64];
    // The size argument cuts an overlong text instead of writing past the buffer.
    std::snprintf(megabytes, sizeof megabytes, "[%.1fMB/%.1fMB]", totalReceived * kBytesPerMB,
                  totalExpected * kBytesPerMB);
    if (eng::Label* l = label(kTagProgressRight)) l->setString(megabytes);
}

void LoginScene::loadContents() {
    // Tested before the flag is set on the next statement; the other order would suppress the
    // event altogether.
    if (!GlobalVar::checkedDownload && firstRunOfInstallation())
        PlatformCall::logEvent("end download", "1.0");
    GlobalVar::checkedDownload = true;
    if (eng::Node* icon = getChildByTag(kTagLoadingIcon)) icon->setVisible(true);
    // There is no bar when the packs were skipped, and this then changes nothing.
    removeChildByTag(kTagProgressBar, true);

    const std::vector<std::string> tips = loginTips();
    if (eng::Label* status = label(kTagStatus)) {
        status->stopAllActions();
        // The packaged list has at least twelve tips; a shorter one shows its last.
        if (tips.size() <= static_cast<size_t>(kFirstTip))
            eng::log("text key \"tips\" holds %zu tips, fewer than %d", tips.size(), kFirstTip + 1);
        // The emptiness test guards the subtraction, which would wrap round for zero tips. Five
        // tips show index 4; twelve or more show index 11.
        if (!tips.empty()) status->setString(tips[std::min(tips.size() - 1, static_cast<size_t>(kFirstTip))]);
    }
    clearProgressLabels();

    // loadGUIFileDone() clears this flag, so fonts and sounds are not preloaded again on a return
    // to the login.
    if (GlobalVar::isLaunching) {
        eng::log("preload content");
        eng::BMFontConfiguration::get(Constants::ASS_FONT_BIG);
        eng::BMFontConfiguration::get(Constants::ASS_FONT_HUGE);
        for (const char* sound : kPreloadSounds) eng::AudioEngine::getInstance()->preloadEffect(sound);
    }
    loadGUIFileDone();
}

bool LoginScene::filesAndFontsLoad() const {
    const bool files =
        fontFilesExist(Constants::ASS_FONT_EFFECT) && fontFilesExist(Constants::ASS_FONT_NORMAL);
    // Both fonts are always tried, whatever the file check said.
    const bool normal = eng::BMFontConfiguration::get(Constants::ASS_FONT_NORMAL) != nullptr;
    const bool effect = eng::BMFontConfiguration::get(Constants::ASS_FONT_EFFECT) != nullptr;
    // The atlas is tried only when the files and both fonts are good, as && stops at the first
    // failure.
    return files && normal && effect && util_loadTexAtl(Constants::ASS_TEX_BASE, false);
}

void LoginScene::loadGUIFileDone() {
    eng::log("connect game server");
    GlobalVar::isLaunching = false;
    // A failure ends the chain here: no tip timer is started and no connection is made.
    if (!filesAndFontsLoad()) {
        showDataError();
        return;
    }
    // Called once directly because the repeating action below waits its three seconds before the
    // first change.
    randomTip();
    if (eng::Label* status = label(kTagStatus)) {
        // The action belongs to a label inside this scene and ends with it, so the captured
        // pointer stays valid for as long as the action runs.
        status->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(kTipSeconds), eng::CallFunc::create([this]() { randomTip(); }))));
    }
    // Comes last, since the login it starts can end in prepareAndLoadLobby(), which replaces this
    // scene.
    CLIENT::NetworkManager::getInstance()->connect(kGameServerAddress);
}

void LoginScene::showDataError() {
    eng::log("packaged fonts or the \"base\" atlas do not load: the pack is marked invalid");
    util_invalidateContentPack(Constants::ASS_TEX_BASE);
    MsgBox* box = MsgBox::create();
    box->closeOnOutsideTouch = false;
    box->callback = [](bool) {
        // Without clearing this, the next login scene would skip the packs in startDownload() and
        // meet the same failure again.
        GlobalVar::checkedDownload = false;
        util_restartGame(false);
    };
    box->show(util_getText("gameDataError").c_str(), false, 0);
}

// Reads the list afresh each time and may pick the same tip twice running. An empty list keeps the
// text already shown, and the early return also keeps the modulo from dividing by zero.
void LoginScene::randomTip() {
    eng::Label* status = label(kTagStatus);
    if (!status) return;
    const std::vector<std::string> tips = loginTips();
    if (tips.empty()) return;
    status->setString(tips[static_cast<size_t>(lrand48()) % tips.size()]);
}

void LoginScene::registerWithAppBase() {
    // Stores the function, not a scene: a new login scene is built each time the hook is called.
    AppHooks::get().createLoginScene = &LoginScene::scene;
}
