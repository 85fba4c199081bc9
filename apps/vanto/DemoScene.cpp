/*
 * Builds the demonstration scene and wires its taps, clicks and back key. The atlases are loaded
 * first, because the pieces make sprites by frame name. The felt, the top bar and the ticker hang
 * on the layer and use the visible size, while title, hand, panel and timers hang on a stage of
 * fixed size that is scaled as a whole. The firework system links two pieces: it is made before
 * the panel so that the panel's button can restart it.
 */
#include "DemoScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerKeyboard.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "nodes/ActionProgressTimer.h"
#include "nodes/ClippingRectangleNode.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/ParticleSystem.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"
#include "nodes/SpriteBatchNode.h"
#include "resources/AudioEngine.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"

namespace DemoScene {

namespace {

using namespace eng;

const char* const kFont = "myriadNormal.fnt";
const char* const kBigFont = "myriadBig.fnt";
const char* const kHugeFont = "myriadHuge.fnt";
const char* const kGoldFont = "fntEffect.fnt";

// A Tiến lên hand, as poker card ids (kind * 4 + suit; kind 0 is the two, 12 the ace).
const int kHand[] = {4, 9, 14, 19, 20, 26, 31, 33, 38, 43, 45, 48, 3};
// Distances in stage units: thirteen cards make twelve steps of 84, so the outer cards' centres
// are 1008 apart.
const float kCardStep = 84.0f;
const float kRaise = 48.0f;
const Size kStage(2560, 1440);

// The anchor is left at its default; a caller that wants the text to start at the position sets
// the anchor to the left edge afterwards.
Label* text(const char* font, const std::string& s, const Vec2& position,
            const Color3B& color = Color3B::WHITE) {
    Label* label = Label::createWithBMFont(font, s);
    label->setPosition(position);
    label->setColor(color);
    return label;
}

// The background picture fills the visible area whatever its shape, keeping its own.
void addBackground(Node* root, const Size& visible) {
    Sprite* felt = Sprite::create("bg_table_0.jpg");
    const Size size = felt->getContentSize();
    if (size.width > 0 && size.height > 0) {
        // The larger ratio covers both sides and lets the other overflow. A 1280x720 picture in a
        // 2560x1600 area gets max(2, 2.22) = 2.22, so it fills the height and is cut at the left
        // and right. A picture without a size is left unscaled, as there is nothing to divide by.
        felt->setScale(std::max(visible.width / size.width, visible.height / size.height));
    }
    felt->setPosition(Vec2(visible.width / 2, visible.height / 2));
    root->addChild(felt);

    // The shade is darkest at the screen's top edge and fades to nothing 230 units below it,
    // behind the title.
    LayerGradient* bar = LayerGradient::create(Color4B(0, 0, 0, 200), Color4B(0, 0, 0, 0), Vec2(0, -1));
    bar->setContentSize(Size(visible.width, 230));
    bar->setPosition(Vec2(0, visible.height - 230));
    root->addChild(bar);
}

void addTitle(Node* root, const Size& area) {
    root->addChild(text(kHugeFont, "Vanto — bàn thử của bộ máy vẽ", Vec2(area.width / 2, area.height - 80)));
    root->addChild(text(kFont, "Tiến lên · Tá lả · Mậu binh · Xì tố · Poker · Máy quay hũ",
                        Vec2(area.width / 2, area.height - 160), Color3B(255, 220, 120)));
}

// Thirteen cards fanned in one batch; a tap raises or lowers the card on top under the finger.
void addHand(Node* root, const Size& area) {
    SpriteBatchNode* batch = SpriteBatchNode::create("cardgame.png");
    const float centre = area.width / 2;
    const int count = static_cast<int>(sizeof kHand / sizeof kHand[0]);
    std::vector<Sprite*> cards;
    for (int i = 0; i < count; ++i) {
        Sprite* card = Sprite::createWithSpriteFrameName("ico_card" + std::to_string(kHand[i]) + ".png");
        // The distance from the middle card, -6 to 6 for thirteen cards. The first card is turned
        // by -15 degrees and stands at x = 1280 - 504 = 776, y = 560 - 72 = 488; the middle one is
        // upright at y = 560. The squared term bends the row into an arc.
        const float offset = i - (count - 1) / 2.0f;
        card->setScale(1.25f);
        card->setRotation(offset * 2.5f);
        card->setPosition(Vec2(centre + offset * kCardStep, 560 - offset * offset * 2.0f));
        // The z order follows the index, so each card overlaps the one to its left. The tap
        // handler depends on this order.
        batch->addChild(card, i);
        cards.push_back(card);
    }
    root->addChild(batch);

    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The handler copies the list of pointers but does not own the cards; they are children of the
    // batch to which the listener is tied.
    listener->onTouchBegan = [cards](Touch* touch, Event*) {
        // Cards are tried from the last to the first, that is from the topmost down, so where two
        // overlap the visible one takes the tap.
        for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
            Sprite* card = *it;
            // In the card's own space its rotation and scale are undone, so a plain rectangle of
            // its unscaled size is an exact test even for a tilted card.
            const Vec2 p = card->convertToNodeSpace(touch->getLocation());
            const Size s = card->getContentSize();
            if (!Rect(0, 0, s.width, s.height).containsPoint(p)) continue;
            // The tag holds the card's state: 1 is raised, any other value is lowered. Both moves
            // use the same step, so two taps bring the card back to its starting height.
            const bool raised = card->getTag() == 1;
            card->setTag(raised ? 0 : 1);
            card->setPositionY(card->getPositionY() + (raised ? -kRaise : kRaise));
            AudioEngine::getInstance()->playEffect("dealcard.mp3");
            // Returning true claims the touch, and since the listener swallows, nothing beneath
            // gets it. A tap beside every card returns false and passes on.
            return true;
        }
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, batch);

    // A few chips of every colour in front of the hand.
    for (int i = 0; i < 6; ++i) {
        Sprite* chip = Sprite::createWithSpriteFrameName("ico_chip_card" + std::to_string(i) + ".png");
        // Six chips centred on the hand: the offsets run from -2.5 to 2.5 steps of 64, which is
        // 160 units to either side.
        chip->setPosition(Vec2(centre + (i - 2.5f) * 64, 250));
        root->addChild(chip);
    }
}

// A nine-slice panel with wrapped Vietnamese text, a button and a check box.
void addPanel(Node* root, const Size& area, ParticleSystem* fireworks) {
    const Size size(600, 640);
    // The inset rectangle is the part that stretches; the 60 units to its left and the 60 on its
    // inset side above or below keep their drawn size, so the corners stay undistorted.
    Scale9Sprite* panel =
        Scale9Sprite::createWithSpriteFrameName("ico_bg_msgbox.png", Rect(60, 60, 520, 300));
    panel->setPreferredSize(size);
    // The panel is placed by its centre, so its left edge is 60 units from the stage's. Its
    // children are placed from its own bottom left corner, within 600 by 640.
    panel->setPosition(Vec2(60 + size.width / 2, area.height / 2 - 20));
    root->addChild(panel);

    Label* greeting = Label::createWithBMFont(
        kFont,
        "Chào mừng bạn đến với Vanto! Chạm vào một lá bài để rút nó lên, chạm lần nữa để hạ xuống. "
        "Bấm “Chơi ngay” để bắn pháo hoa, Esc để thoát.",
        TextHAlignment::LEFT, size.width - 100);
    // Anchored at its top left corner, the text grows downwards however many lines the wrapping
    // gives. The wrap width of 500 leaves a margin of 50 on both sides.
    greeting->setAnchorPoint(Vec2(0, 1));
    greeting->setPosition(Vec2(50, size.height - 50));
    greeting->setColor(Color3B(250, 240, 220));
    panel->addChild(greeting);

    ui::Button* play = ui::Button::create("bt_blank_green.png", "", "", ui::TextureResType::PLIST);
    play->setTitleFontName(kBigFont);
    play->setTitleText("Chơi ngay");
    play->setScale9Enabled(true);
    play->setCapInsets(Rect(30, 30, 180, 28));
    play->setContentSize(Size(320, 100));
    play->setPressedActionEnabled(true);
    play->setPosition(Vec2(size.width / 2, 200));
    // The handler keeps a plain pointer to the fireworks. The system must stay on the stage as
    // long as the button can be clicked; create() adds both beneath the same stage.
    play->addClickEventListener([fireworks](Ref*) {
        AudioEngine::getInstance()->playEffect("firework1.mp3");
        fireworks->resetSystem();
    });
    panel->addChild(play);

    ui::CheckBox* sound = ui::CheckBox::create("ico_checkbox_unselected.png", "ico_checkbox_selected.png",
                                               ui::TextureResType::PLIST);
    // Ticked before the listener is attached. Afterwards unticking sets the effects volume to 0
    // and ticking sets it to 1; the music is not affected.
    sound->setSelected(true);
    sound->setPosition(Vec2(90, 80));
    sound->addEventListener([](Ref*, ui::CheckBox::EventType type) {
        AudioEngine::getInstance()->setEffectsVolume(type == ui::CheckBox::EventType::SELECTED ? 1.0f : 0.0f);
    });
    panel->addChild(sound);
    Label* soundText = text(kFont, "Âm thanh", Vec2(140, 80), Color3B(250, 240, 220));
    soundText->setAnchorPoint(Vec2(0, 0.5f));
    panel->addChild(soundText);
}

// A turn timer running round an avatar, and a loading bar filling, over and over.
void addProgress(Node* root, const Size& area) {
    const Vec2 seat(area.width - 360, area.height / 2 + 80);
    Sprite* avatar = Sprite::createWithSpriteFrameName("ico_avatar.png");
    avatar->setPosition(seat);
    root->addChild(avatar);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName("ico_timer_1.png"));
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setReverseDirection(true);
    timer->setPosition(seat);
    // Makes the ring 1.2 times as wide as the avatar whatever the two pictures measure: an avatar
    // of 200 and a ring of 120 give 240 / 120 = 2. The lower bound of 1 avoids dividing by an
    // empty size.
    timer->setScale(avatar->getContentSize().width * 1.2f / std::max(1.0f, timer->getContentSize().width));
    // Runs from full to empty in ten seconds, then starts again at full.
    timer->runAction(RepeatForever::create(ProgressFromTo::create(10.0f, 100.0f, 0.0f)));
    root->addChild(timer);
    root->addChild(text(kFont, "Lượt của bạn", seat - Vec2(0, 150), Color3B(255, 220, 120)));

    const Vec2 barAt(seat.x, seat.y - 280);
    Sprite* empty = Sprite::createWithSpriteFrameName("ico_progressbar_none.png");
    empty->setPosition(barAt);
    root->addChild(empty);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("ico_progressbar_full.png"));
    bar->setType(ProgressTimer::Type::BAR);
    // With the midpoint at the left edge and a change rate of 1 across and 0 up, the bar uncovers
    // from left to right at its full height.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPosition(barAt);
    bar->setPercentage(65.0f);
    bar->runAction(RepeatForever::create(ProgressFromTo::create(4.0f, 0.0f, 100.0f)));
    root->addChild(bar);
    root->addChild(text(kFont, "Đang tải tài nguyên…", barAt - Vec2(0, 70)));
}

// News of wins scrolling through a clipped strip at the bottom.
void addTicker(Node* root, const Size& visible) {
    LayerColor* strip = LayerColor::create(Color4B(0, 0, 0, 150), visible.width, 100);
    root->addChild(strip);
    // The text is clipped 40 units inside the strip at either end.
    const Rect window(40, 0, visible.width - 80, 100);
    ClippingRectangleNode* clip = ClippingRectangleNode::create(window);
    Label* news = text(kGoldFont,
                       "Chúc mừng Hoàng Lan vừa nổ hũ 1.250.000 chip ở Mậu binh!   ★   "
                       "Nguyễn Minh thắng 320.000 chip ở Tiến lên miền Nam ♠ ♥ ♦ ♣",
                       Vec2(window.getMinX() + 280, 50));
    news->setAnchorPoint(Vec2(0, 0.5f));
    // The first pass starts in view; every later one comes in from the right edge.
    const float speed = 240.0f;
    const float width = news->getContentSize().width;
    // With the label anchored at its left edge, this is where its right end has just reached the
    // window's left edge, so it has scrolled wholly out of sight.
    const Vec2 gone(window.getMinX() - width, 50);
    const Vec2 enter(window.getMaxX(), 50);
    // Durations are distance over speed, so the first pass and the longer later ones move equally
    // fast. For a text 2000 wide in a 2560 area, gone.x is -1960: the first pass covers 2280 units
    // from x = 320 in 9.5 s, a later one 4480 from x = 2520 in about 18.7 s.
    news->runAction(
        Sequence::create(MoveTo::create((news->getPositionX() - gone.x) / speed, gone),
                         CallFunc::create([news, enter, gone, speed] {
                             news->runAction(RepeatForever::create(Sequence::create(
                                 Place::create(enter), MoveTo::create((enter.x - gone.x) / speed, gone))));
                         })));
    clip->addChild(news);
    root->addChild(clip);
}

}  // namespace

eng::Scene* create() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const char* atlas : {"cardgame.plist", "base.plist", "gui.plist"}) {
        // A missing atlas is logged and the building of the scene goes on.
        if (!frames->addSpriteFramesWithFile(atlas)) log("DemoScene: the atlas %s is missing", atlas);
    }
    Scene* scene = Scene::create();
    const Size visible = Director::getInstance()->getVisibleSize();

    Layer* layer = Layer::create();
    scene->addChild(layer);
    addBackground(layer, visible);
    // The table is laid out on the design area of a 16:9 screen and shrunk to fit a narrower or
    // lower one, so nothing overlaps or leaves the screen; the felt and the strips span it all.
    Node* stage = Node::create();
    // The stage is never enlarged, only shrunk, and then centred. A 1920x1440 area gives min(0.75,
    // 1) = 0.75, a stage 1080 high with 180 free above and below; a 3200x1440 area keeps scale 1
    // with 320 free on either side.
    const float fit = std::min(1.0f, std::min(visible.width / kStage.width, visible.height / kStage.height));
    stage->setScale(fit);
    stage->setPosition(
        Vec2((visible.width - kStage.width * fit) / 2, (visible.height - kStage.height * fit) / 2));
    layer->addChild(stage);
    addTitle(stage, kStage);
    addHand(stage, kStage);
    ParticleSystem* fireworks = ParticleSystem::create("fireworkEff.plist");
    fireworks->setPosition(Vec2(kStage.width - 360, kStage.height - 330));
    addPanel(stage, kStage, fireworks);
    addProgress(stage, kStage);
    // Added after the panel and the timers, so the sparks are drawn over them.
    stage->addChild(fireworks);
    addTicker(layer, visible);

    // The back key leaves the demonstration, as it leaves the game from its first screen.
    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](EventKeyboard::KeyCode key, Event*) {
        if (key == EventKeyboard::KeyCode::KEY_BACK) Director::getInstance()->end();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
    return scene;
}

}  // namespace DemoScene
