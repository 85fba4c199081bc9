#include "ScreenCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "render/RenderRecorder.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ClippedRectangle.h"
#include "ui/Widget.h"

namespace testsupport {

namespace {

// A touch rectangle and its picture coincide when the picture lies this much inside the touch
// rectangle and covers this much of it.
constexpr float kPictureInsideTouch = 0.8f;
constexpr float kPictureCoversTouch = 0.6f;

bool empty(const eng::Rect& r) {
    return r.size.width <= 0.0f || r.size.height <= 0.0f;
}

eng::Rect intersection(const eng::Rect& a, const eng::Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 <= x0 || y1 <= y0) return eng::Rect();
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

float area(const eng::Rect& r) {
    return empty(r) ? 0.0f : r.size.width * r.size.height;
}

eng::Rect unite(const eng::Rect& a, const eng::Rect& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    return a.unionWithRect(b);
}

// The two boxes share more than the slack on both axes.
bool overlapping(const eng::Rect& a, const eng::Rect& b, float slack) {
    const eng::Rect both = intersection(a, b);
    return both.size.width > slack && both.size.height > slack;
}

// `inner` lies in `outer`, to the slack.
bool within(const eng::Rect& inner, const eng::Rect& outer, float slack) {
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

eng::Rect nodeBox(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(eng::Rect(0, 0, size.width, size.height));
}

// A node in a clipping list but outside its window: the list does not visit it at all.
bool scrolledOut(const eng::Node* node) {
    const eng::Rect box = nodeBox(node);
    for (const eng::Node* n = node->getParent(); n; n = n->getParent()) {
        const auto* clipper = dynamic_cast<const ClippedRectangle*>(n);
        if (clipper && clipper->isClippingEnabled() && !box.intersectsRect(clipper->getViewRect()))
            return true;
    }
    return false;
}

// A text cut to 40 bytes at a character's start, for a problem line.
std::string shortText(const std::string& text) {
    size_t end = std::min<size_t>(text.size(), 40);
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// One drawn thing, with where it is seen.
struct Seen {
    const eng::RecordedDraw* draw = nullptr;
    const eng::Node* node = nullptr;  // null when the node is no longer in the running scene
    eng::Rect box;                    // in world space, clipped to the scissor in force
    bool text = false;
    int level = 0;  // how many pictures covering the whole screen were drawn before it
};

class Checker {
  public:
    explicit Checker(const ScreenCheckOptions& options) : options(options) {}

    std::vector<std::string> run() {
        eng::Director* director = eng::Director::getInstance();
        scene = director->getRunningScene();
        if (!scene) return {"no running scene"};
        screen = eng::Rect(director->getVisibleOrigin(), director->getVisibleSize());
        // The scene as it stands, drawn into the recorder (no time passes, nothing runs).
        eng::RenderRecorder* recorder = director->getRenderRecorder();
        recorder->setView(director->getOpenGLView());
        scene->visit(recorder, eng::AffineTransform::IDENTITY, 0);
        recorder->render();
        walk(scene);
        for (const eng::RecordedDraw& draw : recorder->getDraws()) see(draw);
        offScreen();
        textsInHolders();
        textsApart();
        buttons();
        return problems;
    }

  private:
    // Every node of the scene with its parent; a widget's renderers (which have none of their
    // own) under their widget.
    void walk(const eng::Node* node, const eng::Node* parent = nullptr) {
        live.insert(node);
        parents[node] = parent;
        for (const eng::Node* child : node->getChildren()) walk(child, node);
        if (auto* widget = dynamic_cast<const eng::ui::Widget*>(node))
            for (const eng::Node* child : widget->getProtectedChildren()) walk(child, node);
        if (auto* button = dynamic_cast<const eng::ui::Widget*>(node)) {
            if (dynamic_cast<const eng::ui::Button*>(button) ||
                dynamic_cast<const eng::ui::CheckBox*>(button))
                shownButtons.push_back(button);
        }
    }

    const eng::Node* up(const eng::Node* node) const {
        auto it = parents.find(node);
        return it == parents.end() ? nullptr : it->second;
    }

    bool exempt(const eng::Node* node) const {
        for (const eng::Node* n = node; n; n = up(n))
            if (std::find(options.exempt.begin(), options.exempt.end(), n->getName()) != options.exempt.end())
                return true;
        return false;
    }

    static eng::Rect drawBox(const eng::DrawRecord& r) {
        if (r.kind == eng::DrawKind::Text && !r.glyphs.empty()) {
            eng::Rect ink;
            for (const eng::GlyphQuad& glyph : r.glyphs) ink = unite(ink, glyph.quad);
            return r.transform.applyToRect(ink);
        }
        const eng::Rect quad = empty(r.quad) ? eng::Rect(0, 0, r.size.width, r.size.height) : r.quad;
        const eng::AffineTransform& t = r.transform;
        if (t.b == 0.0f && t.c == 0.0f) return t.applyToRect(quad);
        // A turning picture (a spinning glow) by its upright box round its centre: the box of the
        // turned square would be wider than anything it shows.
        const eng::Vec2 centre = t.apply(eng::Vec2(quad.getMidX(), quad.getMidY()));
        const float w = quad.size.width * std::hypot(t.a, t.b), h = quad.size.height * std::hypot(t.c, t.d);
        return eng::Rect(centre.x - w / 2, centre.y - h / 2, w, h);
    }

    void see(const eng::RecordedDraw& draw) {
        const eng::DrawRecord& r = draw.record;
        if (live.count(r.node)) anyDraw.insert(r.node);
        if (r.kind == eng::DrawKind::Particles || r.opacity == 0) return;
        if (std::all_of(std::begin(r.corners), std::end(r.corners),
                        [](const eng::Color4B& c) { return c.a == 0; }))
            return;
        Seen seen;
        seen.draw = &draw;
        seen.node = live.count(r.node) ? r.node : nullptr;
        seen.text = r.kind == eng::DrawKind::Text;
        if (seen.text && r.text.find_first_not_of(" \t\n") == std::string::npos) return;
        seen.box = drawBox(r);
        if (draw.clipped) seen.box = intersection(seen.box, draw.clip);
        if (empty(seen.box)) return;
        if (seen.node && exempt(seen.node)) return;
        if (!seen.text && coversScreen(seen.box)) ++covers;
        seen.level = covers;
        drawn.push_back(seen);
        if (seen.node) byNode[seen.node].push_back(drawn.size() - 1);
    }

    // "btRaise" inside "pokerBar" reads as "pokerBar/btRaise"; a nameless node by its type.
    std::string path(const eng::Node* node) const {
        std::string out, last;
        int named = 0;
        for (const eng::Node* n = node; n && named < 3; n = up(n)) {
            if (n->getName().empty() || n->getName() == last) continue;  // a renderer bears its widget's name
            last = n->getName();
            out = n->getName() + (out.empty() ? "" : "/" + out);
            ++named;
        }
        return out.empty() ? "unnamed" : out;
    }

    std::string describe(const Seen& seen) const {
        const eng::DrawRecord& r = seen.draw->record;
        std::string what = seen.text ? "text \"" + shortText(r.text) + "\""
                                     : (r.nodeType.empty() ? "draw" : r.nodeType) + " " +
                                           (r.frameName.empty() ? r.textureName : r.frameName);
        what += " [" + (seen.node ? path(seen.node) : r.name) + "]";
        return what;
    }

    void problem(const std::string& rule, const std::string& what) {
        const std::string line = rule + ": " + what;
        if (std::find(problems.begin(), problems.end(), line) == problems.end()) problems.push_back(line);
    }

    bool coversScreen(const eng::Rect& box) const { return within(screen, box, options.slack); }

    // Only the top layer (what is drawn after the last picture that covers the screen, such as a
    // dialog's dimming) is looked at for the edges: the screen beneath has a check of its own.
    void offScreen() {
        for (const Seen& seen : drawn) {
            if (seen.level < covers) continue;
            if (within(seen.box, screen, options.slack) || coversScreen(seen.box)) continue;
            const eng::DrawRecord& r = seen.draw->record;
            const bool strip = r.textureName.empty() || r.scale9;
            const bool wide = seen.box.getMinX() <= screen.getMinX() + options.slack &&
                              seen.box.getMaxX() >= screen.getMaxX() - options.slack;
            const bool tall = seen.box.getMinY() <= screen.getMinY() + options.slack &&
                              seen.box.getMaxY() >= screen.getMaxY() - options.slack;
            if (!seen.text && strip && (wide || tall)) continue;
            problem("off screen", describe(seen));
        }
    }

    // The box that holds a text: the nearest button, else the nearest ancestor that drew a
    // picture; empty when none holds it.
    eng::Rect holderOf(const Seen& text, const eng::Node** holder) const {
        for (const eng::Node* n = text.node ? up(text.node) : nullptr; n && n != scene; n = up(n)) {
            if (dynamic_cast<const eng::ui::Button*>(n)) {
                *holder = n;
                return nodeBox(n);
            }
            auto it = byNode.find(n);
            if (it == byNode.end()) continue;
            for (size_t index : it->second) {
                const Seen& own = drawn[index];
                if (own.text || own.draw->record.textureName.empty() || coversScreen(own.box)) continue;
                *holder = n;
                return own.box;
            }
        }
        return eng::Rect();
    }

    void textsInHolders() {
        for (const Seen& seen : drawn) {
            if (!seen.text || !seen.node) continue;
            const eng::Node* holder = nullptr;
            const eng::Rect box = holderOf(seen, &holder);
            if (empty(box) || !box.containsPoint(eng::Vec2(seen.box.getMidX(), seen.box.getMidY()))) continue;
            if (!within(seen.box, box, options.slack))
                problem("text outside its holder", describe(seen) + " in " + path(holder));
        }
    }

    // A text that a later opaque picture covers whole is not seen (a popup's panel over a label).
    bool hidden(size_t index) const {
        for (size_t k = index + 1; k < drawn.size(); ++k) {
            const eng::DrawRecord& r = drawn[k].draw->record;
            if (drawn[k].text || r.opacity < 255 || r.corners[0].a < 255) continue;
            if (within(drawn[index].box, drawn[k].box, 0.0f)) return true;
        }
        return false;
    }

    // Two texts whose common part a picture drawn between them covers whole do not clash as seen:
    // the later one lies on that picture (a dialog's panel over a seat's name, dimmed or not).
    bool apartAsSeen(size_t first, size_t second) const {
        return coveredBetween(first, second, intersection(drawn[first].box, drawn[second].box));
    }

    // An opaque picture drawn after draw `first` and before draw `second` covers `common` whole.
    bool coveredBetween(size_t first, size_t second, const eng::Rect& common) const {
        if (empty(common)) return false;
        for (size_t k = first + 1; k < second && k < drawn.size(); ++k) {
            const eng::DrawRecord& r = drawn[k].draw->record;
            if (drawn[k].text || r.opacity < 255 || r.corners[0].a < 255) continue;
            if (within(common, drawn[k].box, 0.0f)) return true;
        }
        return false;
    }

    // A text that moves (itself, or the chip that carries it, runs an action) is on its way: bets
    // fly to the pot over the pot's label. It is looked at once it has landed.
    bool moving(size_t index) const {
        const eng::Node* node = drawn[index].node;
        if (!node) return false;
        const eng::Node* carrier = up(node);
        return node->getNumberOfRunningActions() > 0 ||
               (carrier && carrier != scene && carrier->getNumberOfRunningActions() > 0);
    }

    void textsApart() {
        for (size_t i = 0; i < drawn.size(); ++i) {
            if (!drawn[i].text || hidden(i) || moving(i)) continue;
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                if (!drawn[j].text || (drawn[i].node && drawn[i].node == drawn[j].node) || hidden(j) ||
                    moving(j))
                    continue;
                // A dialog's texts over the screen beneath it are no clash: that screen is covered.
                if (drawn[i].level != drawn[j].level) continue;
                if (overlapping(drawn[i].box, drawn[j].box, options.slack) && !apartAsSeen(i, j))
                    problem("texts overlap", describe(drawn[i]) + " and " + describe(drawn[j]));
            }
        }
    }

    // The child of the scene a node lies under: the scene's own layer, or a dialog.
    const eng::Node* layerOf(const eng::Node* node) const {
        while (up(node) && up(node) != scene) node = up(node);
        return node;
    }

    // The nearest widget at or above the node.
    const eng::Node* ownerWidget(const eng::Node* node) const {
        for (const eng::Node* n = node; n; n = up(n))
            if (dynamic_cast<const eng::ui::Widget*>(n)) return n;
        return nullptr;
    }

    void buttons() {
        struct Shown {
            const eng::ui::Widget* button;
            eng::Rect touch;             // where it hears a touch, as far as it is seen
            int level;                   // of its first draw
            size_t firstDraw, lastDraw;  // its draws' places in the draw order
        };
        std::vector<Shown> shown;
        for (const eng::ui::Widget* button : shownButtons) {
            if (!button->isVisibleOnScreen() || button->getDisplayedOpacity() == 0 || exempt(button))
                continue;
            // Its picture is what its own renderers draw; only a button without one is pictured by
            // what its children draw (an icon). A glow or badge beside the picture is decoration.
            eng::Rect own, children, clip;
            bool titled = false, clipped = false;
            int level = -1;
            size_t firstDraw = drawn.size(), lastDraw = 0;
            const auto& renderers = button->getProtectedChildren();
            for (size_t d = 0; d < drawn.size(); ++d) {
                const Seen& seen = drawn[d];
                if (!seen.node || ownerWidget(seen.node) != button) continue;
                if (level < 0) level = seen.level;
                firstDraw = std::min(firstDraw, d);
                lastDraw = d;
                if (seen.draw->clipped) {
                    clip = seen.draw->clip;
                    clipped = true;
                }
                if (seen.text) {
                    titled = true;
                    continue;
                }
                const bool renderer =
                    std::find(renderers.begin(), renderers.end(), seen.node) != renderers.end();
                (renderer ? own : children) = unite(renderer ? own : children, drawBox(seen.draw->record));
            }
            const eng::Rect picture = empty(own) ? children : own;
            const std::string name = path(button);
            if (empty(picture) && !titled) {
                // A button scrolled out of its list's clip draws, unseen; one without a picture
                // found draws nothing at all.
                const bool drawsUnseen = std::any_of(anyDraw.begin(), anyDraw.end(), [&](const eng::Node* n) {
                    return ownerWidget(n) == button;
                });
                if (!clipped && !drawsUnseen && !scrolledOut(button)) problem("button draws nothing", name);
                continue;
            }
            const eng::Rect touch = nodeBox(button);
            if (!empty(picture)) {
                const float both = area(intersection(picture, touch));
                if (both < kPictureInsideTouch * area(picture) || both < kPictureCoversTouch * area(touch))
                    problem("touch area off its picture", name);
            }
            shown.push_back(
                {button, clipped ? intersection(touch, clip) : touch, level, firstDraw, lastDraw});
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                if (layerOf(shown[i].button) != layerOf(shown[j].button) || shown[i].level != shown[j].level)
                    continue;
                // One drawn on a panel that covers the other where they meet (a dialog without a
                // backdrop over a seat's button) is the only one seen there.
                const Shown& under = shown[i].lastDraw < shown[j].firstDraw ? shown[i] : shown[j];
                const Shown& over = &under == &shown[i] ? shown[j] : shown[i];
                if (overlapping(shown[i].touch, shown[j].touch, options.slack) &&
                    !coveredBetween(under.lastDraw, over.firstDraw,
                                    intersection(shown[i].touch, shown[j].touch)))
                    problem("buttons overlap", path(shown[i].button) + " and " + path(shown[j].button));
            }
    }

    const ScreenCheckOptions& options;
    eng::Scene* scene = nullptr;
    eng::Rect screen;
    std::set<const eng::Node*> live;
    std::set<const eng::Node*> anyDraw;  // nodes with a draw, seen or clipped away
    std::map<const eng::Node*, const eng::Node*> parents;
    std::vector<const eng::ui::Widget*> shownButtons;
    std::vector<Seen> drawn;
    int covers = 0;
    std::map<const eng::Node*, std::vector<size_t>> byNode;
    std::vector<std::string> problems;
};

}  // namespace

std::vector<std::string> screenProblems(const ScreenCheckOptions& options) {
    return Checker(options).run();
}

void expectScreenClean(const std::string& screen, const ScreenCheckOptions& options) {
    const std::vector<std::string> problems = screenProblems(options);
    if (problems.empty()) return;
    std::string list;
    for (const std::string& line : problems) list += "\n  " + line;
    ADD_FAILURE() << "the screen check finds " << problems.size() << " problem(s) on " << screen << ":"
                  << list;
}

}  // namespace testsupport
