#include "ShopPicture.h"

#include <algorithm>

#include "Util.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"

eng::Node* shop_pictureAtLeast(const char* name, const eng::Size& least) {
    eng::Scale9Sprite* picture = eng::Scale9Sprite::createWithSpriteFrameName(util_getAssetName(name));
    if (!picture) return util_getSprite(name);
    const eng::Size size = picture->getContentSize();
    if (size.width < least.width || size.height < least.height)
        picture->setContentSize(eng::Size(std::max(size.width, least.width), std::max(size.height, least.height)));
    return picture;
}
