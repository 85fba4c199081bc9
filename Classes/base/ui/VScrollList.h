#pragma once
// A list that shows a window onto a container of items: it follows the finger with overscroll,
// glides on after a throw and eases toward its target on its own tick. Offsets are the
// container's position inside the list: a horizontal list's x runs over [view width - real
// width, 0] (0 puts the first item at the left edge), a vertical list's y over [view height -
// real height, 0] (the lower end puts the top of the content at the top of the view). Content
// smaller than the view rests at the left, or at the top.
#include <cstddef>
#include <functional>
#include <vector>

#include "ClippedRectangle.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

enum SCROLL_TYPE { SCROLL_BOTH = 0, SCROLL_VERTICAL = 1, SCROLL_HORIZONTAL = 2 };

class VScrollList : public ClippedRectangle {
  public:
    static constexpr int kDefaultOverscroll = 850;
    // Each tick closes this fraction of the way to the target ...
    static constexpr float kEaseFraction = 0.2f;
    // ... and snaps once no more than this is left.
    static constexpr float kSnapDistance = 2.0f;
    // A release thrown at this speed (units per second) travels as far as the finger did.
    static constexpr float kThrowSpeed = 1500.0f;
    // The time a touch counts when it ends before the list's first tick.
    static constexpr float kShortestTouch = 0.05f;
    // How far past the window, as a share of its size, items are still drawn.
    static constexpr float kVisitMargin = 0.5f;

    // Builds the item at an index (0 is the first, shown at the top of a vertical list).
    using ItemMaker = std::function<eng::Node*(size_t index)>;

    static VScrollList* create();
    ~VScrollList() override;

    // Sets the list up: the window's size, the gap between automatically placed items, the tick
    // in seconds, the axis, the column count of the grid type and whether an engine clipping
    // node clips the container instead of this node's own scissor rectangle. The first int has
    // no effect.
    void initView(const eng::Size& view, float spacing, float tick, SCROLL_TYPE type, int unused, int columns,
                  bool useClippingNode);

    // Places the item after the content so far (a vertical list adds it at the bottom, moves
    // the others up and shows the top) and adds it.
    void addAutoPosItem(eng::Node* item);
    // The same for many items at once, in one pass: each lands where addAutoPosItem, called on
    // each in turn, would put it (a long list would otherwise move every earlier item per new one).
    void addAutoPosItems(const std::vector<eng::Node*>& items);
    void addItem(eng::Node* item, const eng::Vec2& position);
    // Replaces the items with `count` that the maker builds only when they first come near the
    // window (the window and the margin drawn around it), each kept once built: a long list costs
    // what its window shows, not what it holds. They stack as addAutoPosItems stacks them, each
    // the size of the first, which is built at once to be measured, and the top shows at once.
    // Such a list takes no other items. A list across, or of items without a height, builds
    // every item now.
    void setItemMaker(size_t count, ItemMaker make);
    // The items the list holds, built or not (the container's children on a list without a maker).
    size_t getItemCount() const;
    // The item at the index, built now if it was not yet; null past the end.
    eng::Node* getItem(size_t index);
    // The item at the index if it was built; never builds one.
    eng::Node* findItem(size_t index) const;
    void clearAllItems();
    void calculateRealSize();
    // One tick: a fifth of the way to the target, or onto it when close.
    void updateView();

    bool checkTouchInsideRect(eng::Touch* touch);
    // The item's box meets the window the list is heading for (the target, not the current offset).
    bool checkItemVisible(eng::Node* item) const;

    // Only the items that meet the window (widened by a margin for what an item draws past its
    // box) are visited: a long list costs a frame what its window shows.
    void visit(eng::Renderer* renderer, const eng::AffineTransform& parentTransform,
               uint32_t parentFlags) override;

    eng::Node* getContainer() const { return _container; }
    const eng::Size& getRealSize() const { return _realSize; }
    const eng::Vec2& getTargetOffset() const { return _targetOffset; }
    const eng::Vec2& getCurrentOffset() const { return _currentOffset; }
    SCROLL_TYPE getScrollType() const { return _type; }
    float getTick() const { return _tick; }
    int getOverscroll() const { return _overscroll; }
    void setOverscroll(int overscroll) { _overscroll = overscroll; }

  protected:
    VScrollList() = default;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    bool scrollsX() const { return _type != SCROLL_VERTICAL; }
    bool scrollsY() const { return _type != SCROLL_HORIZONTAL; }
    // The resting place of the axis: the start, or the top for a vertical list.
    float restX() const;
    float restY() const;
    // A drag may pull the content at most the overscroll beyond either end.
    float clampDrag(float offset, float view, float real) const;
    float throwTargetX(float throwTarget, float start, float drag) const;
    float throwTargetY(float throwTarget, float start, float drag) const;
    void visitContainer(eng::Renderer* renderer, const eng::AffineTransform& listTransform, uint32_t flags);
    // The window and its margin, in the container's space.
    eng::Rect nearWindow() const;
    // The indices [first, last) of the maker's items that meet the rectangle (container space).
    void itemRange(const eng::Rect& window, size_t& first, size_t& last) const;
    // Builds the maker's items that meet the window and its margin.
    void makeItemsNearWindow();
    eng::Node* makeItem(size_t index);
    void placeMadeItem(eng::Node* item, size_t index) const;

    float _spacing = 0.0f;
    bool _useClippingNode = false;
    int _overscroll = kDefaultOverscroll;
    int _columns = 0;
    float _touchTime = -1.0f;
    float _tick = 0.0f;
    eng::Vec2 _targetOffset;
    eng::Vec2 _startOffset;
    eng::Vec2 _currentOffset;
    SCROLL_TYPE _type = SCROLL_VERTICAL;
    eng::Size _realSize;
    eng::Node* _container = nullptr;
    // The items a maker builds, by index: null until built, retained once built. Each is the
    // size of the first (_itemExtent) and sits a stride below the one before it.
    ItemMaker _maker;
    std::vector<eng::Node*> _made;
    std::vector<bool> _asked;
    eng::Size _itemExtent;
    float _stride = 0.0f;
};
