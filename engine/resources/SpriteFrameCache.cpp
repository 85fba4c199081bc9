/*
 * Loads frame lists and keeps their frames by name, holding one reference for each entry. A list
 * is found and read, its texture name is settled, and its entries are then parsed, made into
 * frames and stored one by one. Three tables go together: frames by name, the names each list
 * added, and the lists already loaded. Names are shared between lists, so a later frame replaces
 * an earlier one of the same name. The texture is prepared only after at least one frame was
 * added.
 */
#include "resources/SpriteFrameCache.h"

#include <cstdio>

#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/TextureCache.h"

namespace eng {

namespace {

// Null before the first getInstance and again after destroyInstance, so a later call starts with
// an empty cache.
SpriteFrameCache* s_instance = nullptr;

// "{x,y}" -> two numbers; "{{x,y},{w,h}}" -> four. Spaces are allowed.
bool parseNumbers(const std::string& text, float* out, int count) {
    // Braces, commas and spaces are only skipped, not matched: "{{2,4},{30,40}}" and "2,4,30,40"
    // both give 2, 4, 30, 40. Reading ends at the wanted count, so text after it is not looked at.
    int found = 0;
    const char* p = text.c_str();
    while (*p && found < count) {
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            out[found++] = std::strtof(p, &end);
            // A lone sign or dot looks like the start of a number, but strtof uses none of it;
            // without this test it would count as a zero.
            if (end == p) return false;
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
        } else {
            return false;
        }
    }
    return found == count;
}

bool parseRect(const Value& v, Rect* r) {
    // Parsed into a local array, so the caller's rectangle is untouched when the text is
    // malformed.
    float n[4];
    if (!parseNumbers(v.asString(), n, 4)) return false;
    *r = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool parsePair(const Value& v, float* a, float* b) {
    float n[2];
    if (!parseNumbers(v.asString(), n, 2)) return false;
    *a = n[0];
    *b = n[1];
    return true;
}

const Value& member(const ValueMap& m, const char* key) {
    auto it = m.find(key);
    // An absent key reads as the shared Null value, so callers can chain lookups. Otherwise the
    // reference points into the map and is good only while that entry lives.
    return it == m.end() ? Value::Null : it->second;
}

std::string directoryOf(const std::string& path) {
    // The slash is kept so that a file name can be appended: "ui/hud.plist" gives "ui/", and a
    // bare name gives "".
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_instance) s_instance = new SpriteFrameCache();
    return s_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() {
    // Drops the cache's own references; a frame retained elsewhere lives on.
    removeSpriteFrames();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    // The key is the name as the caller wrote it, so the same file under another spelling is
    // loaded again. For a list already loaded, the texture argument has no effect.
    if (isSpriteFramesWithFileLoaded(plist)) return true;  // frames in use stay the same objects
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(plist);
    if (full.empty()) {
        log("SpriteFrameCache: frame list not found: %s", plist.c_str());
        return false;
    }
    ValueMap dict = fu->getValueMapFromFile(full);
    std::string texture = textureFileName;
    // The caller's texture name comes first and is used as given; next the list's metadata, and
    // last a name made from the list's own.
    if (texture.empty()) {
        const Value& meta = member(dict, "metadata");
        texture = member(meta.asValueMap(), "textureFileName").asString();
        if (texture.empty()) {
            // "ui/hud.plist" becomes "ui/hud.png" and then "hud.png"; the folder is cut off
            // because the resolved list's directory is put in front below.
            size_t dot = plist.find_last_of('.');
            texture = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
            size_t slash = texture.find_last_of('/');
            if (slash != std::string::npos) texture = texture.substr(slash + 1);
        }
        if (!fu->isAbsolutePath(texture)) texture = directoryOf(full) + texture;
    }
    if (!addFramesFromDictionary(dict, plist, texture)) return false;
    // A drawing backend decodes the page now, while the screen is prepared.
    TextureCache::getInstance()->prepare(texture);
    return true;
}

bool SpriteFrameCache::addFramesFromDictionary(const ValueMap& dict, const std::string& plistKey,
                                               const std::string& textureFileName) {
    const ValueMap& frames = member(dict, "frames").asValueMap();
    if (frames.empty()) {
        log("SpriteFrameCache: %s holds no frames", plistKey.c_str());
        return false;
    }
    int format = member(member(dict, "metadata").asValueMap(), "format").asInt();
    if (format == 0) format = 2;  // a list without metadata is read as the common format
    if (format != 1 && format != 2 && format != 3) {
        log("SpriteFrameCache: %s: frame format %d is not supported", plistKey.c_str(), format);
        return false;
    }
    // This creates the entry before any frame is known to be good; it is taken out again below if
    // none is.
    std::vector<std::string>& names = _framesOfFile[plistKey];
    int added = 0;
    for (const auto& kv : frames) {
        const ValueMap& f = kv.second.asValueMap();
        Rect rect;
        Vec2 offset;
        Size source;
        bool rotated = false;
        bool ok;
        // Format 3 names its fields differently. Formats 1 and 2 share theirs, but rotation is
        // read only for 2.
        if (format == 3) {
            ok = parseRect(member(f, "textureRect"), &rect) &&
                 parsePair(member(f, "spriteOffset"), &offset.x, &offset.y) &&
                 parsePair(member(f, "spriteSourceSize"), &source.width, &source.height);
            rotated = member(f, "textureRotated").asBool();
        } else {
            ok = parseRect(member(f, "frame"), &rect) &&
                 parsePair(member(f, "offset"), &offset.x, &offset.y) &&
                 parsePair(member(f, "sourceSize"), &source.width, &source.height);
            rotated = format == 2 && member(f, "rotated").asBool();
        }
        // One missing or unreadable field, or a negative size, costs this frame alone; the rest of
        // the list still loads.
        if (!ok || rect.size.width < 0 || rect.size.height < 0) {
            log("SpriteFrameCache: %s: frame %s is malformed", plistKey.c_str(), kv.first.c_str());
            continue;
        }
        // Only the texture's name is stored, so no image is loaded inside this loop.
        SpriteFrame* frame = SpriteFrame::create(textureFileName, rect, rotated, offset, source);
        if (!frame) continue;
        addSpriteFrame(frame, kv.first);
        names.push_back(kv.first);
        ++added;
    }
    // A list that gave no frames is not marked as loaded, so a later call tries it again.
    if (added == 0) {
        _framesOfFile.erase(plistKey);
        return false;
    }
    _loadedFiles.insert(plistKey);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedFiles.count(plist) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old entry is released: if the same frame is added again under its name,
    // releasing first could destroy it.
    frame->retain();
    frame->setFrameName(name);
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames.emplace(name, frame);
    }
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    // A miss is silent here, while getSpriteFrameByName logs it. Neither retains the frame, so a
    // caller that keeps it past its removal must do so.
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) log("SpriteFrameCache: frame not found: %s", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    // An unknown name is not an error: a list's names may include frames already removed one by
    // one.
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _framesOfFile.find(plist);
    if (it == _framesOfFile.end()) return;
    // The names are moved out first because erasing the entry destroys its vector. With the loaded
    // mark gone too, the list can be loaded again.
    std::vector<std::string> names = std::move(it->second);
    _framesOfFile.erase(it);
    _loadedFiles.erase(plist);
    for (const std::string& name : names) removeSpriteFrameByName(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    // The tables are emptied before any frame is released, so code run by a frame's destruction
    // finds no entry pointing at a released frame. The clear after the move makes the map surely
    // empty.
    auto frames = std::move(_frames);
    _frames.clear();
    _framesOfFile.clear();
    _loadedFiles.clear();
    for (auto& kv : frames) kv.second->release();
}

}  // namespace eng
