#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Value.h"
#include "resources/SpriteFrame.h"

namespace eng {

// Frames by name, read from atlas frame lists (plist files). Each frame list is a dictionary with
// "frames" (name -> frame dictionary) and "metadata" ("format", "textureFileName"). Formats 1 and 2
// use "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "rotated", "sourceSize" "{w,h}"; format 3 uses
// "textureRect", "spriteOffset", "textureRotated", "spriteSourceSize". The cache holds one
// reference to each frame.
class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Without a texture name the texture is the metadata's "textureFileName", else the list's name
    // with ".png", beside the list; a given name is looked up on the search paths. False with a log
    // line when the file is missing or holds no frames. A list already loaded is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // nullptr with a log line when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The same without the log line, for callers that try several names.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();  // every frame
    size_t getSpriteFrameCount() const { return _frames.size(); }

    ~SpriteFrameCache();

  private:
    SpriteFrameCache() = default;
    bool addFramesFromDictionary(const ValueMap& dict, const std::string& plistKey,
                                 const std::string& textureFileName);

    std::unordered_map<std::string, SpriteFrame*> _frames;
    std::unordered_map<std::string, std::vector<std::string>> _framesOfFile;  // plist -> frame names
    std::set<std::string> _loadedFiles;
};

}  // namespace eng
