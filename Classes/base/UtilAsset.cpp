/*
 * Turns short asset names into sprites, buttons, loaded atlases and parsed layouts by adding the
 * suffixes of Constants and asking the engine's shared caches. Frames are found by name in the
 * frame cache, so util_loadTexAtl has to run before the sprite, frame-list and button helpers can
 * use an atlas. Single pictures can still come from loose files when no frame matches. Layout
 * files are read later, as steps of an action on the caller's node.
 */
#include "UtilAsset.h"

#include "Constants.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/LayoutReader.h"

std::string util_getAssetName(const std::string& name) {
    return name + Constants::ASS_SUFFIX_IMAGE;
}

eng::Sprite* util_getSprite(const std::string& name) {
    // The cache is asked first, so a frame of a loaded atlas wins over a loose file with the same
    // name.
    if (eng::SpriteFrame* frame =
            eng::SpriteFrameCache::getInstance()->findSpriteFrame(util_getAssetName(name))) {
        return eng::Sprite::createWithSpriteFrame(frame);
    }
    if (eng::Sprite* sprite = util_getSpriteFromImage(name)) return sprite;
    eng::log("util_getSprite: no frame or picture file named \"%s\"; showing an empty sprite", name.c_str());
    return eng::Sprite::create();
}

eng::Sprite* util_getSpriteFromImage(const std::string& name) {
    const std::string file = name + Constants::ASS_SUFFIX_IMAGE;
    if (eng::FileUtils::getInstance()->isFileExist(file)) {
        // A .png that exists but gives no sprite falls through to the .jpg as well.
        if (eng::Sprite* sprite = eng::Sprite::create(file)) return sprite;
    }
    return util_getSpriteFromImageJPG(name);
}

eng::Sprite* util_getSpriteFromImageJPG(const std::string& name) {
    const std::string file = name + Constants::ASS_SUFFIX_IMAGE_JPG;
    if (!eng::FileUtils::getInstance()->isFileExist(file)) return nullptr;
    return eng::Sprite::create(file);
}

bool util_checkHasFrameName(const std::string& name) {
    return eng::SpriteFrameCache::getInstance()->findSpriteFrame(util_getAssetName(name)) != nullptr;
}

std::vector<eng::SpriteFrame*> util_getSpriteFrames(const std::string& pattern,
                                                    const std::string& placeholder, int first) {
    std::vector<eng::SpriteFrame*> frames;
    // A pattern without its placeholder names one frame, however far it counts.
    if (placeholder.empty() || pattern.find(placeholder) == std::string::npos) {
        eng::log("util_getSpriteFrames: \"%s\" holds no \"%s\" to number", pattern.c_str(),
                 placeholder.c_str());
        return frames;
    }
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    // Counting stops at the first gap: with "coin_#", "#" and first 1, cached frames 1, 2 and 4
    // give a list of two.
    for (int i = first;; ++i) {
        // Each round starts from a fresh copy, because util_replace overwrites the placeholder in
        // the string it is given.
        std::string name = pattern;
        util_replace(name, placeholder, std::to_string(i));
        eng::SpriteFrame* frame = cache->findSpriteFrame(util_getAssetName(name));
        if (!frame) break;
        // The extra reference keeps the frame alive when the cache is emptied later, for example
        // by util_loadTexAtl with dropAll.
        frame->retain();
        frames.push_back(frame);
    }
    return frames;
}

namespace {

constexpr float kButtonTitleMargin = 24.0f;  // design units kept clear at each end of a button's title

eng::ui::Button* blankButton(const char* picture, const std::string& titleKey,
                             const eng::ui::Widget::TouchCallback& onTouch, const eng::Color3B& titleColour) {
    // PLIST makes the button look its picture up as a frame name, so the atlas holding the blank
    // buttons must be loaded by now.
    eng::ui::Button* button =
        eng::ui::Button::create(util_getAssetName(picture), "", "", eng::ui::TextureResType::PLIST);
    if (!button) return nullptr;
    if (onTouch) button->addTouchEventListener(onTouch);
    button->setTitleFontName(Constants::ASS_FONT_BIG);
    button->setTitleText(util_getConfig(titleKey, eng::Value(titleKey)).asString());
    button->setTitleColor(titleColour);
    // Fitting comes last, because the title's width depends on the font and text set above.
    util_fitButtonTitle(button);
    return button;
}

}  // namespace

void util_fitButtonTitle(eng::ui::Button* button) {
    eng::Label* title = button ? button->getTitleRenderer() : nullptr;
    if (!title) return;
    // Back to natural size first, so a title shrunk by an earlier call can grow again when its
    // text gets shorter.
    title->setScale(1.0f);
    // A button 200 wide leaves 200 - 48 = 152 for the title; a title 190 wide is then scaled to
    // 152 / 190 = 0.8.
    const float room = button->getContentSize().width - 2 * kButtonTitleMargin;
    const float wide = title->getContentSize().width;
    if (room > 0.0f && wide > room) title->setScale(room / wide);
}

eng::ui::Button* util_getButtonNormal(const std::string& titleKey,
                                      const eng::ui::Widget::TouchCallback& onTouch,
                                      const eng::Color3B& titleColour) {
    return blankButton(Constants::ASS_BT_BLANK_GREEN, titleKey, onTouch, titleColour);
}

eng::ui::Button* util_getButtonAlternative(const std::string& titleKey,
                                           const eng::ui::Widget::TouchCallback& onTouch,
                                           const eng::Color3B& titleColour) {
    return blankButton(Constants::ASS_BT_BLANK_YELLOW, titleKey, onTouch, titleColour);
}

void util_resize4scr(eng::Node* node, bool cover) {
    if (!node) return;
    const eng::Size screen = eng::Director::getInstance()->getVisibleSize();
    const eng::Size size = node->getContentSize();
    // An empty node would lead to a division by zero below, so it keeps its scale.
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    float scale = 1.0f;
    if (size.width > screen.width) {
        scale = screen.width / size.width;
        node->setScale(scale);
    }
    // The height is judged after the width fit. On an 800 x 480 screen a 1600 x 800 node gets
    // scale 0.5 and height 400; with cover that is too short, so the scale becomes 480 / 800 = 0.6
    // and the sides overhang. Without cover it stays at 0.5.
    const float height = scale * size.height;
    if ((cover && height < screen.height) || (!cover && height > screen.height)) {
        node->setScale(screen.height / size.height);
    }
}

bool util_loadTexAtl(const std::string& base, bool dropAll) {
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    // This drops the frames of every atlas, not just those of base.
    if (dropAll) cache->removeSpriteFrames();
    const std::string list = base + Constants::ASS_SUFFIX_DATA;
    // The packed texture when it is shipped; otherwise the page the frame list itself names
    // (the generated atlases are plain pictures).
    const std::string packed = base + Constants::ASS_SUFFIX_TEXATL;
    if (eng::FileUtils::getInstance()->isFileExist(packed))
        cache->addSpriteFramesWithFile(list, packed);
    else
        cache->addSpriteFramesWithFile(list);
    return cache->isSpriteFramesWithFileLoaded(list);
}

void util_removeTexAtl(const std::string& base) {
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(base + Constants::ASS_SUFFIX_DATA);
}

void _loadWidgetVoid(const std::string& file) {
    if (!eng::ui::LayoutReader::getInstance()->loadFile(file)) {
        eng::log("util_loadUICfgFiles: layout file %s could not be read", file.c_str());
    }
}

void util_loadUICfgFiles(const std::vector<std::string>& files, const std::function<void()>& onDone,
                         eng::Node* node) {
    eng::log("total ui files: %d", static_cast<int>(files.size()));
    if (!node) {
        eng::log("util_loadUICfgFiles: no node to run the loading on");
        return;
    }
    std::vector<eng::FiniteTimeAction*> steps;
    for (const std::string& file : files) {
        eng::log("queue %s", file.c_str());
        // The name is captured by value, since the step runs after this function has returned and
        // the caller's list may be gone.
        steps.push_back(eng::CallFunc::create([file] { _loadWidgetVoid(file); }));
    }
    // The closing step also runs for an empty list and after unreadable layouts, as
    // _loadWidgetVoid only logs a failure.
    steps.push_back(eng::CallFunc::create([onDone] {
        if (onDone) onDone();
    }));
    node->runAction(eng::Sequence::create(steps));
    eng::log("start load ui files");
}
