/*
 * Starts the game and takes it to and from the background. appInit creates the one VantoApp that
 * s_app owns. Launch then picks a density row for the frame, sets the design resolution and search
 * paths, loads the texts and runs the scene made by the createLoginScene hook. Going to the
 * background leaves flags in GlobalVar that the way back reads. What belongs to particular scenes
 * is reached through AppHooks, whose entries may be unset.
 */
#include "VantoApp.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "AppHooks.h"
#include "BaseScene.h"
#include "CGameConfig.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PlatformCall.h"
#include "PokerRule.h"
#include "ServerSeed.h"
#include "UtilHttp.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "resources/TextureKey.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

std::unique_ptr<VantoApp> s_app;

// The density table. Up to maxSide (the smaller frame dimension), the art folder; the design
// width is the frame width times widthFactor; the design height is the frame height divided by
// heightDivisor in floating point, truncated toward zero.
struct DensityRule {
    // Inclusive: a smaller side of exactly 240 still takes the row for 240.
    int maxSide;
    const char* folder;
    double widthFactor;
    double heightDivisor;
    eng::ResolutionPolicy policy;
    float contentScale;
};

constexpr eng::ResolutionPolicy kFixedHeight = eng::ResolutionPolicy::FIXED_HEIGHT;
constexpr eng::ResolutionPolicy kExactFit = eng::ResolutionPolicy::EXACT_FIT;

// The rows must stay in ascending order of maxSide, because selectDensity takes the first that
// fits. The last row's INT32_MAX catches every larger screen.
const DensityRule kDensityTable[] = {
    // m up to  folder  width   height      policy        content scale
    {240, "@1x", 4.0, 0.195, kFixedHeight, 0.25f}, {320, "@1x", 4.0, 0.25, kExactFit, 0.25f},
    {480, "@2x", 2.0, 0.315, kFixedHeight, 0.5f},  {800, "@2x", 2.0, 0.5, kExactFit, 0.5f},
    {1200, "@4x", 1.0, 0.75, kFixedHeight, 1.0f},  {1600, "@4x", 1.0, 1.0, kExactFit, 1.0f},
    {2400, "@8x", 0.5, 1.5, kFixedHeight, 2.0f},   {INT32_MAX, "@8x", 0.5, 2.0, kExactFit, 2.0f},
};

// The settings read at launch, with their defaults.
struct StoredSetting {
    // The key in the store, the value used when nothing is stored, and the member of
    // GlobalVar::myData that receives it. A new launch setting needs just another row.
    const char* key;
    bool defaultValue;
    bool sMyData::*field;
};
const StoredSetting kLaunchSettings[] = {
    {"enableAudio", true, &sMyData::enableAudio},
    {"enableInvite", true, &sMyData::enableInvite},
    {"enableVibration", true, &sMyData::enableVibration},
    {"acceptTerm", false, &sMyData::acceptTerm},
};

// False for a null scene and also when no hook is registered, so callers need not test either.
bool isTableScene(BaseScene* scene) {
    return scene && AppHooks::get().isTableScene && AppHooks::get().isTableScene(scene);
}

}  // namespace

VantoApp::VantoApp() {
    // Sets part 0 of the key as soon as the object exists; launch sets parts 1 to 3.
    eng::setTextureKeyPart(0, Constants::kTextureKeyParts[0]);
}

void VantoApp::initGLContextAttrs() {
    eng::GLView::setGLContextAttrs(eng::GLContextAttrs{8, 8, 8, 8, 24, 8});
}

DensityRow VantoApp::selectDensity(float width, float height) {
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // The smaller side decides, so portrait and landscape frames get the same row. A 1920 x 1080
    // frame has m 1080 and takes the 1200 row: "@4x", design 1920 x 1440 (1080 / 0.75), fixed
    // height.
    const int m = w < h ? w : h;
    for (const DensityRule& rule : kDensityTable) {
        if (m > rule.maxSide) continue;
        DensityRow row;
        row.folder = rule.folder;
        // Integer halving for the "@8x" rows: W / 2 and H / 2 round down.
        row.designWidth = static_cast<int>(w * rule.widthFactor);
        // A 2560 x 1800 frame takes the 2400 row and gets a design size of 1280 x 1200, from 2560
        // * 0.5 and 1800 / 1.5.
        row.designHeight = static_cast<int>(std::trunc(h / rule.heightDivisor));
        row.policy = rule.policy;
        row.contentScale = rule.contentScale;
        return row;
    }
    return DensityRow{};  // not reached: the last row takes every size
}

bool VantoApp::applicationDidFinishLaunching() {
    eng::log("start game");
    eng::Director* director = eng::Director::getInstance();
    // A view set by the host beforehand is kept, and its frame size decides the density.
    if (!director->getOpenGLView()) {
        // Hosts make the view with their window size; without one, a 16:9 desktop frame.
        director->setOpenGLView(eng::GLView::createWithRect("Vanto Offline", eng::Rect(0, 0, 1920, 1080)));
    }
    eng::GLView* view = director->getOpenGLView();
    const eng::Size frame = view->getFrameSize();
    const DensityRow row = selectDensity(frame.width, frame.height);

    GlobalVar::myData.firstRunRounds = -1;
    eng::log("analyze screen");
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Without a stored "canShowRate" of true, GlobalVar::gameVersion keeps the value it had.
    if (store->getBoolForKey("canShowRate", false))
        GlobalVar::gameVersion = CGameConfig::getInstance()->gameVersion;
    // Seeds the lrand48 sequence from which randNotify draws.
    srand48(static_cast<long>(ServerSeed::next("launch")));

    for (int part = 1; part < 4; ++part) eng::setTextureKeyPart(part, Constants::kTextureKeyParts[part]);
    view->setDesignResolutionSize(static_cast<float>(row.designWidth), static_cast<float>(row.designHeight),
                                  row.policy);
    director->setContentScaleFactor(row.contentScale);
    eng::log("openGL initialized");

    eng::FileUtils* files = eng::FileUtils::getInstance();
    // The paths have to be in place before util_loadTexts below, which looks for the game texts
    // through FileUtils.
    files->addSearchPath(row.folder);
    files->addSearchPath("shared");
    files->addSearchPath(util_getCacheDirectory());
    files->addSearchPath(util_getTmpDirectory());
    files->addSearchPath("avt");

    director->setAnimationInterval(kFrameInterval);
    eng::log("load config");
    // A failure is logged but does not stop the launch; util_getText then falls back to showing
    // keys.
    util_loadTexts();

    eng::log("create login scene");
    // Leaves before any scene runs, so the stored settings are not read either.
    if (!AppHooks::get().createLoginScene) {
        eng::log("no login scene is registered: nothing to show");
        return false;
    }
    // Runs before PokerRule::initRule and before the settings loop below, so the hook must not
    // count on this launch's work in either.
    eng::Scene* login = AppHooks::get().createLoginScene();
    eng::log("init poker rule");
    PokerRule::initRule();
    eng::log("start login scene");
    director->runWithScene(login);
    // Withdraws the reminder that randNotify may have scheduled under the same id, as the player
    // is back.
    PlatformCall::cancelLocalNotification(kComebackNotification);

    for (const StoredSetting& setting : kLaunchSettings) {
        // setting.field is a pointer to a member, so one loop fills different fields of myData.
        GlobalVar::myData.*setting.field = store->getBoolForKey(setting.key, setting.defaultValue);
    }
    return true;
}

void VantoApp::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    GlobalVar::avaTex = nullptr;
    // Set only when a table is showing; it is what makes the return to the foreground refetch the
    // avatars.
    if (isTableScene(GlobalVar::curScene)) GlobalVar::needReloadImages = true;
    GlobalVar::isInBackground = true;
}

void VantoApp::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    if (GlobalVar::needReloadImages) {
        GlobalVar::avaTex = nullptr;
        BaseScene* scene = GlobalVar::curScene;
        // Checked again because the flag alone does not tell which scene is current now.
        if (isTableScene(scene)) {
            // Textures may have been dropped while away: the seats fetch their avatars again.
            scene->runAction(eng::Sequence::create(eng::DelayTime::create(kAvatarReloadDelay),
                                                   eng::CallFunc::create([scene] {
                                                       // Runs as an action of the scene it captures,
                                                       // kAvatarReloadDelay after the return. The hook is
                                                       // looked up then, not when the action is made.
                                                       if (AppHooks::get().reloadAvatars) {
                                                           AppHooks::get().reloadAvatars(scene);
                                                       }
                                                   })));
        }
    }
    GlobalVar::isInBackground = false;
    PlatformCall::cancelAllLocalNotifications();
    PlatformCall::onForeground();
}

void VantoApp::randNotify(int seconds) {
    // A copy held in a local, so the list taken from it below stays valid to the end.
    const eng::Value texts = util_getConfig("notif_comeback_desc");
    const eng::ValueVector& list = texts.asValueVector();
    if (list.empty()) return;
    // The remainder keeps the index within the list: three texts give 0 to 2. The empty list has
    // to be ruled out first, as it would divide by zero.
    const std::string text = list[static_cast<size_t>(lrand48()) % list.size()].asString();
    PlatformCall::showLocalNotification(text, seconds, kComebackNotification);
}

VantoApp* appInit() {
    // The Java bridges of a phone build take the virtual machine here; the stand-ins need nothing.
    PlatformCall::installNativeEntryPoints();
    // The old object is destroyed before the new one is built. A single reset(new VantoApp())
    // would construct the second while the first still exists.
    s_app.reset();
    s_app.reset(new VantoApp());
    return s_app.get();
}

// Pointers returned by appInit are dangling after this. Calling it twice does no harm.
void appShutdown() {
    s_app.reset();
}
