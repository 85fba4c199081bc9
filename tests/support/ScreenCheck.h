#pragma once
// The screen check: what a player would call broken on the running scene, read from its draw
// record (the scene drawn once more into the director's render recorder, no time passing) and the
// live node tree behind it.
//
// Usage, in any test whose screen stands as the player would see it:
//
//     driver.frames(20);                              // let it settle
//     testsupport::expectScreenClean("lobby 4:3 vn");  // a failure listing every problem
//
// The picture tests' renderPicture() runs it on every screen they draw.
// or, to look at the list itself, `testsupport::screenProblems()`. Each problem is one line that
// names the rule and the widgets ("text outside its holder: label "Tố" [pokerBar/btRaise]"):
//   - off screen: something meant to be seen drawn past the visible rectangle's edges (a picture
//     that covers the whole screen, such as a background or a dialog's dimming, and an edge-to-edge
//     strip — a colour quad or a nine-slice bar spanning a whole side — may run past);
//   - text outside its holder: a text whose centre lies in the button, panel or cell that holds it
//     (the nearest button, else the nearest ancestor that drew a picture) and that runs out of it;
//   - texts overlap: two drawn texts of one layer share ink space (a text under an opaque panel is
//     not seen, one in flight — it or its carrier runs an action — is looked at once landed);
//   - buttons overlap: two shown buttons of one layer (the same child of the scene: the scene's
//     own, or one dialog's) share touch space;
//   - touch area off its picture: a button's touch rectangle and its picture do not coincide;
//   - button draws nothing: a shown button without a picture or a title (a picture not found).
// Draws that are fully transparent, or clipped away, are not seen and are never checked. A test
// that knows a widget breaks a rule on purpose names it (or an ancestor) in `exempt`.
#include <string>
#include <vector>

namespace testsupport {

struct ScreenCheckOptions {
    // Node names whose draws (their own and their descendants') no rule looks at. The jackpot show's
    // backlight is a glow that runs past the edges on purpose, at every table.
    std::vector<std::string> exempt = {"jackpotBacklight"};
    // How far, in design units, a box may run past a limit before it counts.
    float slack = 2.0f;
};

// The problems of the running scene; empty when the screen is clean.
std::vector<std::string> screenProblems(const ScreenCheckOptions& options = {});

// A test failure naming the screen and listing every problem, when there is one.
void expectScreenClean(const std::string& screen, const ScreenCheckOptions& options = {});

}  // namespace testsupport
