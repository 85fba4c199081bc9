// The Tá lả seats panel's seat marks at the end of a game (points, the no-meld smoke, the
// instant-win fireworks) and its layout on small and on tall screens.
#include <cstdlib>
#include <string>
#include <vector>

#include "Constants.h"
#include "TalaChair.h"
#include "UtilAsset.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "nodes/Label.h"

namespace {

// Each entry is a two-digit anchor number, and each pair gives the first and second anchor of one
// row. seatWidgetSet puts "1" and the seat before it, so seat 2 with "27" names the widget
// card1227.
const char* const kAnchorSet[12] = {"00", "01", "10", "11", "14", "15", "27", "28", "40", "41", "53", "54"};

struct Burst {
    int xSign;  // -1 left by 50 + B, 0 none, 1 right by 50 + B
    int ySign;  // the same upwards with C
    eng::Color4F end;
    bool firstSound;  // X, else Y
};

const eng::Color4F kRed(1, 0, 0, 1);
const eng::Color4F kYellow(1, 1, 0, 1);
const eng::Color4F kBlue(0, 0, 1, 1);
const Burst kBursts[7] = {
    {-1, 1, kRed, true},     {1, 1, kYellow, false}, {0, -1, kBlue, true}, {-1, -1, kRed, true},
    {1, -1, kYellow, false}, {0, 1, kBlue, true},    {0, -1, kBlue, true},
};
constexpr int kFireworkOffset = 50;
constexpr int kFireworkSpread = 100;

struct SmallRow {
    int seat;
    float yFactor;
    int xFactor;
};
// Seat 2 has no entry, so the small-screen pass leaves its widgets where they are. Seat 1 has the
// opposite x sign to seats 0 and 3, and only seat 0 moves vertically.
const SmallRow kSmallRows[3] = {{0, 0.5f, 1}, {1, 0.0f, -1}, {3, 0.0f, 1}};

std::string text(const char* key) {
    return util_getConfig(key, eng::Value::Null).asString();
}

}  // namespace

void TalaChair::updatePlayerAction(int seat, int action) {
    ChairUI::updatePlayerAction(seat, action);
    // A score arrives with kActionScoreBase added, so 1027 shows as 27. A score of 0 arrives as
    // 1000, becomes 0 and matches no branch, which leaves the label as the base call set it.
    if (action >= 0) action %= kScoreModulus;
    auto* label = dynamic_cast<eng::Label*>(getChildByTag(seat + TAG_ACTION));
    if (action >= 1) {
        if (label) label->setString(std::to_string(action) + text("point"));
        return;
    }
    if (action == kActionNoMeld) {
        if (label) label->setString(text("mom"));
        showParticle(seat, Constants::ASS_PARTICLE_CARDGAME_SMOKE,
                     util_getAssetName(Constants::ASS_ICO_SMOKE), 0, kSmokeDy, false,
                     eng::Color4F(1, 1, 1, 1), eng::Color4F(1, 1, 1, 1));
        util_playSound(Constants::ASS_SND_SMOKE, false);
        return;
    }
    if (action == kActionInstantWin) {
        if (label) label->setString(text("u"));
        startFireworks(seat);
    }
}

// Queues seven bursts as one sequence on the panel, one every 0.3 s, so the last starts after
// about 2.1 s. One random draw decides which sound is X and which is Y; the other two fix the
// spread for the whole show.
void TalaChair::startFireworks(int seat) {
    const long a = lrand48();
    const long b = lrand48();
    const long c = lrand48();
    const std::string x = a % 2 == 0 ? Constants::ASS_SND_FIREWORK : Constants::ASS_SND_FIREWORK_ALT;
    const std::string y = a % 2 == 0 ? Constants::ASS_SND_FIREWORK_ALT : Constants::ASS_SND_FIREWORK;
    // lrand48 is never negative, so B and C lie in 0 to 99 and a burst sits 50 to 149 from the
    // seat on each axis it uses. With B = 30, a burst with xSign -1 gets dx = -80.
    const int B = static_cast<int>(b % kFireworkSpread);
    const int C = static_cast<int>(c % kFireworkSpread);
    const std::string star = util_getAssetName(Constants::ASS_ICO_STAR);
    std::vector<eng::FiniteTimeAction*> steps;
    for (const Burst& burst : kBursts) {
        const int dx = burst.xSign == 0 ? 0 : burst.xSign * (kFireworkOffset + B);
        const int dy = burst.ySign * (kFireworkOffset + C);
        const eng::Color4F end = burst.end;
        const std::string sound = burst.firstSound ? x : y;
        steps.push_back(eng::DelayTime::create(kFireworkStep));
        steps.push_back(eng::CallFunc::create([this, seat, star, dx, dy, end] {
            showParticle(seat, Constants::ASS_PARTICLE_CARDGAME_FIREWORK, star, static_cast<float>(dx),
                         static_cast<float>(dy), true, eng::Color4F(1, 1, 1, 1), end);
        }));
        steps.push_back(eng::CallFunc::create([sound] { util_playSoundNoResponse(sound, false); }));
    }
    runAction(eng::Sequence::create(steps));
}

// Widgets that the layout lacks are left out, so callers can use each pointer without a null
// check.
std::vector<eng::Node*> TalaChair::seatWidgetSet(int seat) const {
    std::vector<eng::Node*> set;
    for (const char* prefix : {avatarPrefix, invitePrefix, emptyAvatarPrefix, sitPrefix})
        if (eng::ui::Widget* w = seatWidget(prefix, seat)) set.push_back(w);
    for (const char* k : kAnchorSet)
        if (eng::ui::Widget* w = layoutWidget(std::string(anchorPrefix) + "1" + std::to_string(seat) + k))
            set.push_back(w);
    if (eng::ui::Widget* w = seatWidget(totalMoneyPrefix, seat)) set.push_back(w);
    return set;
}

void TalaChair::shiftTop(float dy) {
    ChairUI::shiftTop(dy);
    const float scale = getScale() != 0 ? getScale() : 1.0f;
    // Widget positions are in the panel's own space, so a shift given in outer units is divided by
    // the scale: 17 at scale 0.85 becomes 20. A zero scale counts as 1 to avoid dividing by zero.
    const float d = dy / scale;
    for (eng::Node* w : seatWidgetSet(2)) w->setPositionY(w->getPositionY() + d);
}

bool TalaChair::arrangeForSmallScreen() {
    if (!ChairUI::arrangeForSmallScreen()) return false;
    const eng::Size size = getContentSize();
    // The old scale must be read before setScale, because the shifts come from the difference.
    // From 1.0 to 0.85, k is -0.15; a width of 1000 gives hx = -75, so seats 0 and 3 move 75 left
    // and seat 1 moves 75 right.
    const float s0 = getScale();
    setScale(kSmallScreenScale);
    const float k = kSmallScreenScale - s0;
    const float hx = size.width * k * 0.5f;
    const float hy = size.height * k * 0.5f;
    for (const SmallRow& row : kSmallRows) {
        for (eng::Node* w : seatWidgetSet(row.seat)) {
            w->setPositionY(w->getPositionY() + hy * row.yFactor);
            w->setPositionX(w->getPositionX() + hx * static_cast<float>(row.xFactor));
        }
    }
    return true;
}
