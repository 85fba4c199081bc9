/*
 * Turns a test's steps into engine calls and reads the result back from the recorded draws. Taps
 * and the back key go to robot::UiScreen, frames run through Director::mainLoop in steps of kDt,
 * and the text and picture lists come from the director's render recorder. Construct the driver
 * before running the frames to be read, because the constructor makes that recorder the renderer.
 */
#include "ScreenDriver.h"

#include <algorithm>

#include "UiScreen.h"
#include "render/RenderRecorder.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "ui/Helper.h"

namespace testsupport {

ScreenDriver::ScreenDriver(eng::Director* director)
    : _director(director ? director : eng::Director::getInstance()) {
    _director->setRenderer(_director->getRenderRecorder());
}

eng::Node* ScreenDriver::find(const std::string& name) const {
    return eng::ui::Helper::seekNodeByName(_director->getRunningScene(), name);
}

bool ScreenDriver::tap(const std::string& name) {
    return robot::UiScreen::tap(find(name));
}

void ScreenDriver::tapAt(const eng::Vec2& point) {
    robot::UiScreen::tapAt(point);
}

void ScreenDriver::back() {
    robot::UiScreen::back();
}

void ScreenDriver::frames(int n) {
    for (int i = 0; i < n; ++i) _director->mainLoop(kDt);
}

bool ScreenDriver::runUntil(const std::function<bool()>& done, int maxFrames) {
    // The member itself is the loop counter, so framesRun() is right on either return: 0 when
    // done() holds at once, maxFrames when the limit is reached.
    for (_framesRun = 0; _framesRun < maxFrames; ++_framesRun) {
        if (done()) return true;
        _director->mainLoop(kDt);
    }
    // Asked once more, because the last allowed frame may have made it true.
    return done();
}

std::vector<std::string> ScreenDriver::texts() const {
    std::vector<std::string> list;
    for (const eng::RecordedDraw& draw : _director->getRenderRecorder()->getDraws())
        if (!draw.record.text.empty()) list.push_back(draw.record.text);
    return list;
}

std::vector<std::string> ScreenDriver::pictures() const {
    std::vector<std::string> list;
    for (const eng::RecordedDraw& draw : _director->getRenderRecorder()->getDraws()) {
        const eng::DrawRecord& r = draw.record;
        if (!r.text.empty() || !r.glyphs.empty()) continue;  // a label's font page is not a picture
        if (!r.frameName.empty())
            list.push_back(r.frameName);
        else if (!r.textureName.empty())
            list.push_back(r.textureName);
    }
    return list;
}

bool ScreenDriver::showsText(const std::string& needle) const {
    const std::vector<std::string> drawn = texts();
    return std::any_of(drawn.begin(), drawn.end(),
                       [&](const std::string& text) { return text.find(needle) != std::string::npos; });
}

bool ScreenDriver::showsPicture(const std::string& name) const {
    const std::vector<std::string> drawn = pictures();
    // The whole name must match, while showsText() accepts a part of a text.
    return std::find(drawn.begin(), drawn.end(), name) != drawn.end();
}

}  // namespace testsupport
