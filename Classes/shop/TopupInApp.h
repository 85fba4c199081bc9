#pragma once
// The store purchase dialog: the application store's chip packages with their prices in US
// dollars and the chips each shows, cheapest first. A tap on a package starts the platform's
// purchase of its product and closes the dialog; the purchase, its completion and the credit
// (the chips the server's configuration gives the product) happen outside it.
#include <cstdint>
#include <string>
#include <vector>

#include "Dlg.h"
#include "ui/Widget.h"

namespace eng {
class Ref;
}
class VScrollList;

class TopupInApp : public Dlg {
  public:
    static constexpr int kTagFirstPackage = 100;
    static constexpr float kItemHeight = 250.0f;
    static constexpr float kItemSpacing = 8.0f;
    static constexpr float kListTick = 1.0f / 30.0f;
    static constexpr float kListY = 25.0f;
    static constexpr float kListBelowDivider = 35.0f;
    static constexpr float kPanelY = 10.0f;
    // The panel reaches this close to the sides, and this far below the top (under the title);
    // a smaller picture is stretched.
    static constexpr float kPanelMargin = 20.0f;
    static constexpr float kPanelBelowTop = 220.0f;
    static constexpr float kTitleFromTop = 90.0f;
    static constexpr float kButtonFromRight = 100.0f;
    static constexpr float kButtonScale = 0.8f;
    static constexpr float kChipX = 250.0f;
    static constexpr float kChipsLabelX = 500.0f;
    static constexpr float kCoinGap = 52.0f;
    static constexpr uint8_t kDividerOpacity = 204;

    // Built and initialised, or null (with a log line) when it cannot be built.
    static TopupInApp* create();
    bool init() override;

    // A package button: starts the purchase of the product the button is named after, then closes.
    void onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // The packages, in list order (row i carries the button tag 100 + i).
    const std::vector<float>& getPrices() const { return prices; }
    const std::vector<int64_t>& getChips() const { return chips; }
    const std::vector<std::string>& getProductIds() const { return productIds; }
    VScrollList* getList() const { return list; }

    // "0.99", "19.99": at most six significant digits, no trailing zeros.
    static std::string priceText(float price);
    // "btChip" + index, or the nearest lower index the atlas has.
    static std::string chipPicture(int index);

  protected:
    TopupInApp();

    std::vector<float> prices;
    std::vector<int64_t> chips;
    std::vector<std::string> productIds;
    VScrollList* list = nullptr;
};
