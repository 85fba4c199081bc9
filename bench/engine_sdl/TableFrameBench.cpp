// One software-rendered frame of a table-like scene: a background, nine seats with avatars, names
// and money, 52 card sprites from an atlas, six more labels and two clipping nodes, in the
// launch's 2560 x 1440 design space, drawn at 1280 x 720 and at the design size itself.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "nodes/BMFontConfiguration.h"
#include "nodes/ClippingRectangleNode.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "sdl/SoftwareCanvas.h"

namespace {

using namespace eng;

// Fills a picture pixel by pixel from paint(x, y) and saves it as PNG. RGBA32 fixes the byte order
// in memory, so on a little-endian machine the value reads 0xAABBGGRR: 0xFF206020 is opaque, with
// green 0x60 and red and blue 0x20. A plain function pointer is taken, so the lambdas passed in
// cannot capture. Rows are stepped by pitch, which may be larger than w * 4.
void savePicture(const std::string& path, int w, int h, Uint32 (*paint)(int, int)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = paint(x, y);
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

// Pictures, a card atlas and a font in a temporary directory on the search paths.
struct Files {
    // Ends in a slash, so file names are appended to it directly.
    std::string dir;
    Files() {
        char pattern[] = "/tmp/vanto_bench_XXXXXX";
        dir = std::string(::mkdtemp(pattern)) + "/";
        // The pattern adds 0 to 15 to the lowest byte only, which cannot carry out of 0x20: at (5,
        // 3) the xor is 6 and the pixel is 0xFF206026.
        savePicture(dir + "felt.png", 640, 360,
                    [](int x, int y) -> Uint32 { return 0xFF206020u + ((x ^ y) & 15); });
        // An opaque disc of radius 60 around (64, 64) with fully transparent corners, so that
        // drawing it involves alpha.
        savePicture(dir + "avatar.png", 128, 128, [](int x, int y) -> Uint32 {
            int dx = x - 64, dy = y - 64;
            return dx * dx + dy * dy < 60 * 60 ? 0xFF80C0F0u : 0x00000000u;
        });
        // 13 x 4 cards of 100 x 140 on one page.
        savePicture(dir + "cards.png", 1300, 560, [](int x, int y) -> Uint32 {
            // The left and top three pixels of each cell are a dark edge. The face loses 4 per
            // column in its lowest byte, from 0xF8 in column 0 to 0xC8 in column 12, so there is
            // no borrow from the next byte.
            return (x % 100 < 3 || y % 140 < 3) ? 0xFF202020u
                                                : 0xFFF8F8F8u - static_cast<Uint32>((x / 100) * 4);
        });
        std::string plist =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
            "version=\"1.0\"><dict><key>frames</key><dict>\n";
        // Column is i % 13 and row is i / 13: card 30 is in column 4, row 2, and gets
        // {{400,280},{100,140}}. These cells must match the 100 x 140 grid painted above. A zero
        // offset and a source size equal to the frame mean that nothing was trimmed.
        for (int i = 0; i < 52; ++i)
            plist += "<key>card_" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                     std::to_string(i % 13 * 100) + "," + std::to_string(i / 13 * 140) +
                     "},{100,140}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                     "<key>sourceSize</key><string>{100,140}</string></dict>\n";
        plist +=
            "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
            "<string>cards.png</string></dict></dict></plist>\n";
        std::ofstream(dir + "cards.plist") << plist;
        // Each 16 x 32 cell holds a solid 12 x 26 block, so all characters look alike, the space
        // included; the cost of drawing text is what counts here.
        savePicture(dir + "font.png", 256, 256, [](int x, int y) -> Uint32 {
            return (x % 16 < 12 && y % 32 < 26) ? 0xFFFFFFFFu : 0x00000000u;
        });
        std::string fnt =
            "info face=\"Bench\" size=32\ncommon lineHeight=32 base=26 scaleW=256 scaleH=256 pages=1\n"
            "page id=0 file=\"font.png\"\n";
        // Sixteen glyphs to a row, on the grid of the picture: 'A' is 65, so 33 gives column 1 and
        // row 2, at x = 16, y = 64. The 96 characters fill six rows, 192 of the 256 pixels.
        for (int c = 32; c < 128; ++c)
            fnt += "char id=" + std::to_string(c) + " x=" + std::to_string((c - 32) % 16 * 16) +
                   " y=" + std::to_string((c - 32) / 16 * 32) +
                   " width=12 height=26 xoffset=1 yoffset=3 xadvance=14\n";
        std::ofstream(dir + "bench.fnt") << fnt;
    }
    // The error code overload is used so that a failed removal does not throw out of a destructor.
    ~Files() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// Builds the scene from files and frames looked up by bare name, so the search path and
// cards.plist must be in place before it is called. The caller has to retain the result to keep
// it.
Scene* tableScene() {
    Scene* scene = Scene::create();
    Sprite* felt = Sprite::create("felt.png");
    felt->setPosition(Vec2(1280, 720));
    // 640 x 360 times 4 covers the 2560 x 1440 design space exactly.
    felt->setScale(4);
    scene->addChild(felt);
    for (int s = 0; s < 9; ++s) {
        Node* seat = Node::create();
        seat->setPosition(Vec2(250.0f + 260 * s, s % 2 ? 1100.0f : 350.0f));
        scene->addChild(seat);
        Sprite* avatar = Sprite::create("avatar.png");
        seat->addChild(avatar);
        Label* name = Label::createWithBMFont("bench.fnt", "Player " + std::to_string(s));
        name->setPosition(Vec2(0, -90));
        seat->addChild(name);
        Label* money = Label::createWithBMFont("bench.fnt", "1.250.000");
        money->setPosition(Vec2(0, -125));
        money->setColor(Color3B(255, 215, 2));
        seat->addChild(money);
    }
    for (int c = 0; c < 52; ++c) {
        Sprite* card = Sprite::createWithSpriteFrameName("card_" + std::to_string(c) + ".png");
        // Cards 100 wide stand 34 apart, so neighbours overlap and are blended over each other.
        // Card 12 lands at (808, 720), turned by (5 - 3) * 4 = 8 degrees; the turns run from -12
        // to 12, so most cards are drawn rotated.
        card->setPosition(Vec2(400.0f + 34 * c, 720.0f + (c % 4) * 12));
        card->setRotation(static_cast<float>(c % 7 - 3) * 4);
        scene->addChild(card);
    }
    for (int l = 0; l < 6; ++l) {
        Label* label = Label::createWithBMFont("bench.fnt", "Table 12 - bet 5K - round " + std::to_string(l),
                                               TextHAlignment::CENTER, 600);
        label->setPosition(Vec2(1280, 1380.0f - 40 * l));
        scene->addChild(label);
    }
    // A chat box and a scrolling list, each a clipping node over a few rows.
    for (int k = 0; k < 2; ++k) {
        ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 700, 300));
        clip->setPosition(Vec2(k ? 1800.0f : 60.0f, 40));
        scene->addChild(clip);
        LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 128), 700, 300);
        clip->addChild(shade);
        for (int row = 0; row < 8; ++row) {
            Label* line = Label::createWithBMFont("bench.fnt", "Message number " + std::to_string(row));
            line->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            // Rows start at y = 10 to 290. The last one, with its 32-unit line, reaches past the
            // clip's height of 300, so the clipping really has something to cut.
            line->setPosition(Vec2(10, 10.0f + 40 * row));
            clip->addChild(line);
        }
    }
    return scene;
}

// Draws the scene straight through the canvas, without running it in the director or calling
// mainLoop, so scheduling and actions are not in the time.
void BM_TableFrame(benchmark::State& state) {
    Files files;
    Director* director = Director::getInstance();
    director->reset();
    GLView* view = GLView::create("bench");
    view->setFrameSize(static_cast<float>(state.range(0)), static_cast<float>(state.range(1)));
    // Both sizes are 16:9 like the design space, so EXACT_FIT scales evenly: by 0.5 at 1280 x 720
    // and by 1 at 2560 x 1440.
    view->setDesignResolutionSize(2560, 1440, ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view);
    FileUtils::getInstance()->addSearchPath(files.dir, true);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("cards.plist");
    auto canvas = SoftwareCanvas::create(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Scene* scene = tableScene();
    // Balanced by the release after the loop.
    scene->retain();
    canvas->renderScene(scene);  // textures decoded once, as in a running game
    const std::string size = std::to_string(state.range(0));
    // When the variable is unset this is null and no pictures are written. File names carry the
    // width alone, which is enough to tell the two sizes apart.
    const char* out = std::getenv("VANTO_SNAPSHOT_DIR");
    if (out) canvas->savePng(std::string(out) + "/table_" + size + ".png");
    for (auto _ : state) {
        canvas->renderScene(scene);
        benchmark::DoNotOptimize(canvas->getPixel(0, 0));
    }
    // The frame as the backend draws it once it keeps things between frames.
    if (out) canvas->savePng(std::string(out) + "/table_" + size + "_later.png");
    // The scene goes before the canvas and the caches it draws from. The caches are emptied
    // because the next run uses the same file names in a new directory and should load its own.
    scene->release();
    canvas.reset();
    director->reset();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    BMFontConfiguration::purgeCache();
}
// Each pair arrives as range(0) and range(1), width and height; the second has four times the
// pixels of the first.
BENCHMARK(BM_TableFrame)->Args({1280, 720})->Args({2560, 1440})->Unit(benchmark::kMillisecond);

}  // namespace
