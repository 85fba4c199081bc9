// The cost of loading one table layout of about 150 widgets from its file, the reader's cache
// cleared each time (read, parse, check, build).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/AutoreleasePool.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "ui/LayoutReader.h"
#include "ui/Widget.h"

namespace {

using namespace eng;

const char* const kFrames[] = {"ico_avatar.png", "ico_bet_bg.png", "ico_card_back.png", "ico_fold.png",
                               "ico_invite.png", "bt_sit.png",     "bt_bottom_bar.png", "chbox_off.png",
                               "chbox_on.png",   "bg_table.png"};

// Gives a JSON array for a position. std::to_string writes six decimals, so vec(300, 900) yields
// "[300.000000, 900.000000]".
std::string vec(float x, float y) {
    return "[" + std::to_string(x) + ", " + std::to_string(y) + "]";
}

// Seven seats, an action bar, public cards and card anchors, as a hold'em table has them.
std::string tableLayout(size_t* widgets) {
    // The text is put together by hand, so quotes, commas and brackets have to balance across the
    // pieces. The root's children array stays open here and is closed after the last widget.
    std::string out = R"({"type": "Panel", "name": "root", "size": [2560, 1440], "bgImage": "bg_table.png", )"
                      R"("children": [)";
    // Starts at 1 because the root panel is written directly and does not pass through add.
    size_t n = 1;
    // Appends one direct child of the root. The comma goes in before the widget, and is left out
    // while the text still ends in the '[' that opened the array, so no comma trails at the end.
    auto add = [&](const std::string& widget) {
        if (out.back() != '[') out += ",\n";
        out += widget;
        ++n;
    };
    for (int s = 0; s < 7; ++s) {
        std::string seat = std::to_string(s);
        std::string children;
        // Collects the children of one seat in a string of their own, since they have to be
        // complete before the seat node is written around them. They count towards the same total
        // as the widgets that add appends.
        auto child = [&](const std::string& w) {
            children += (children.empty() ? "" : ", ") + w;
            ++n;
        };
        // The raw literal ends at the )" after the name, so that parenthesis is not part of the
        // text: for seat 3 the name comes out as "avaNo3". The same pattern builds the other
        // numbered names.
        child(R"({"type": "ImageView", "name": "avaNo)" + seat +
              R"(", "image": "ico_avatar.png", "touchEnabled": true})");
        child(R"({"type": "TextBMFont", "name": "name)" + seat + R"(", "text": "Player )" + seat +
              R"(", "font": "bench.fnt", "position": [0, -120]})");
        child(R"({"type": "TextBMFont", "name": "money)" + seat +
              R"(", "text": "1.250.000", "font": "bench.fnt", )"
              R"("position": [0, -170], "color": [255, 215, 2]})");
        child(R"({"type": "ImageView", "name": "betBg)" + seat +
              R"(", "image": "ico_bet_bg.png", "position": [150, 0]})");
        child(R"({"type": "TextBMFont", "name": "bet)" + seat +
              R"(", "text": "5K", "font": "bench.fnt", "position": [150, 0]})");
        child(R"({"type": "Sprite", "name": "pCards)" + seat +
              R"(_0", "image": "ico_card_back.png", "position": [-40, 60]})");
        child(R"({"type": "Sprite", "name": "pCards)" + seat +
              R"(_1", "image": "ico_card_back.png", "position": [40, 60]})");
        child(R"({"type": "ImageView", "name": "imgFold)" + seat +
              R"(", "image": "ico_fold.png", "visible": false})");
        child(R"({"type": "ImageView", "name": "icoInvite)" + seat +
              R"(", "image": "ico_invite.png", "visible": false})");
        child(R"({"type": "Button", "name": "icoSit)" + seat +
              R"(", "image": "bt_sit.png", "text": "Sit", )"
              R"("font": "bench.fnt", "pressedAction": true, "zoomScale": 0.1})");
        // The ten children are already counted, so this call adds one more for the seat node
        // itself, eleven per seat. Their positions are small offsets such as [0, -120], written
        // for a parent that carries the place on the table: 300 for seat 0 up to 2100 for seat 6.
        add(R"({"type": "Node", "name": "seat)" + seat + R"(", "position": )" + vec(300.0f + 300 * s, 900) +
            R"(, "children": [)" + children + "]}");
    }
    for (int b = 1; b <= 6; ++b) {
        std::string i = std::to_string(b);
        add(R"({"type": "Button", "name": "bt)" + i + R"(", "tag": )" + i +
            R"(, "image": "bt_bottom_bar.png", )"
            R"("scale9": true, "capInsets": [57, 57, 57, 57], "size": [582, 171], "position": )" +
            vec(300.0f * b, 90) + R"(, "text": "Action )" + i +
            R"(", "font": "bench.fnt", "titleColor": [255, 255, 255]})");
        // Adding 10 gives the check boxes tags 11 to 16, apart from the buttons' 1 to 6. Each box
        // is placed 250 to the left of its button's position: for b = 2, 350 against 600.
        add(R"({"type": "CheckBox", "name": "chbx)" + i + R"(", "tag": )" + std::to_string(b + 10) +
            R"(, "image": "chbox_off.png", "cross": "chbox_on.png", "position": )" +
            vec(300.0f * b - 250, 90) + "}");
    }
    for (int c = 0; c < 5; ++c)
        add(R"({"type": "Sprite", "name": "publicCard)" + std::to_string(c) +
            R"(", "image": "ico_card_back.png", )"
            R"("position": )" +
            vec(1000.0f + 120 * c, 700) + "}");
    add(R"({"type": "TextBMFont", "name": "potMoney", "text": "12.500.000", "font": "bench.fnt", "position": [1280, 820]})");
    add(R"({"type": "Text", "name": "lblTableInfo", "text": "Ban 12 - Cuoc 5K", "fontSize": 40, "position": [1280, 1400]})");
    for (int k = 0; k < 53; ++k)
        add(R"({"type": "Node", "name": "card)" + std::to_string(1000 + k) + R"(", "position": )" +
            vec(200.0f + 50 * k, 600) + "}");
    // With the array closed the count is 1 root + 7 x 11 for the seats + 12 buttons and boxes + 5
    // public cards + 2 texts + 53 anchors = 150.
    out += "]}\n";
    *widgets = n;
    return out;
}

// An AngelCode font with the printable ASCII range.
std::string benchFont() {
    std::string out =
        "info face=\"Bench\" size=48\ncommon lineHeight=56 base=44 scaleW=512 scaleH=512 pages=1\n"
        "page id=0 file=\"bench.png\"\n";
    // The glyph cells overlap on purpose of space: a step of 5 puts the last one, character 126,
    // at x = 470, and with its width of 24 it ends at 494, inside the 512 of scaleW. Advances vary
    // from 20 to 28, so text widths depend on the letters.
    for (int c = 32; c < 127; ++c)
        out += "char id=" + std::to_string(c) + " x=" + std::to_string((c - 32) * 5) +
               " y=0 width=24 height=48 xoffset=0 yoffset=4 xadvance=" + std::to_string(20 + c % 9) + "\n";
    return out;
}

// The library may call this function more than once while it settles on an iteration count, so
// each call makes its own directory and takes down everything it set up.
void BM_LoadTableLayout(benchmark::State& state) {
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char pattern[] = "/tmp/vanto_layout_bench_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string dir = std::string(made) + "/";
    size_t widgets = 0;
    // The stream is a temporary, closed at the end of the statement, so the whole file is on disk
    // before the reader opens it.
    std::ofstream(dir + "bench_table.json") << tableLayout(&widgets);
    std::ofstream(dir + "bench.fnt") << benchFont();
    FileUtils::getInstance()->setDefaultResourceRootPath(dir);
    // The layout's pictures get frames made in memory under the names it uses, so no atlas has to
    // be written. An image added to tableLayout needs its name in kFrames too.
    for (const char* name : kFrames)
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::create("bench.png", Rect(0, 0, 180, 180)), name);

    ui::LayoutReader* reader = ui::LayoutReader::getInstance();
    for (auto _ : state) {
        // Without this the later passes could be served from the cache and would no longer measure
        // reading and parsing.
        reader->purge();
        ui::Widget* root = reader->widgetFromFile("bench_table.json");
        benchmark::DoNotOptimize(root);
        // Leaves the loop and not the function, so the cleanup below still runs after a failed
        // load.
        if (!root) {
            state.SkipWithError("layout did not load");
            break;
        }
        state.PauseTiming();
        // Done with the clock stopped, so that tearing down 150 widgets is not counted as loading
        // and trees do not pile up from pass to pass.
        PoolManager::getInstance()->getCurrentPool()->clear();  // the tree goes
        state.ResumeTiming();
    }
    state.counters["widgets"] = static_cast<double>(widgets);

    // These singletons outlive the function; dropping them keeps the bench frames and the root
    // path of a deleted directory from reaching the next run.
    ui::LayoutReader::destroyInstance();
    SpriteFrameCache::destroyInstance();
    FileUtils::destroyInstance();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_LoadTableLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
