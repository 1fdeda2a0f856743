/*
 * Builds a tappable card for one item: a base that shows whether it is worn, its picture, a name
 * plate and a touch button as large as the card. create sets the size before build runs, because
 * build places the parts and measures the button by it. The worn state, picture and name are read
 * once, so a later change of the item does not show on an existing card.
 */
#include "app/views/controls/uiHuanzhuangItem.h"

#include "app/configs/ConfRow.h"
#include "app/configs/kvq.h"
#include "app/model/player/ItemBase.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/nineSliceAt.h"
#include "app/views/kit/qvui.h"

namespace {
constexpr engine::Size kPlate{200, 60};
}  // namespace

std::shared_ptr<uiHuanzhuangItem> uiHuanzhuangItem::create(const std::shared_ptr<ItemBase>& item, engine::Size size,
                                                           Touched onTouched) {
  auto card = std::make_shared<uiHuanzhuangItem>();
  card->setContentSize(size);
  card->setAnchorPoint(kvq::AP_BL);
  // Without an item the caller still gets a card of the requested size, empty and without a touch
  // button, rather than nullptr.
  if (!item) {
    qv::log::error("uiHuanzhuangItem - a card without its item");
    return card;
  }
  card->build(item, std::move(onTouched));
  return card;
}

void uiHuanzhuangItem::build(const std::shared_ptr<ItemBase>& item, Touched onTouched) {
  itemid_ = item->getItemId();
  worn_ = item->isEquipped();
  setName("card_" + std::to_string(itemid_));
  // The row may be missing; the card then has an empty name and no picture but still reports taps.
  const auto& row = item->getConf();
  const std::string image = row ? row->text("img") : std::string();
  const std::string name = row ? row->text("name") : std::string();

  auto base = qv::ui::newSprite(worn_ ? "hz/ui/dise_xuanzhong" : "hz/ui/dise");
  base->setName("base");
  qv::ui::addToRelAp(base, this, kvq::AP_TC, engine::Vec2{0.5f, 1.f});
  if (!image.empty()) {
    auto picture = qv::ui::newSprite(image);
    picture->setName("img");
    qv::ui::addToCenter(picture, base.get());
  }
  auto plate = nineSliceAt("levelui/biankuang", kPlate);
  plate->setName("plate");
  qv::ui::addToRelAp(plate, this, kvq::AP_BC, engine::Vec2{0.5f, 0.f});
  qv::ui::LabelParams p;
  p.text = name;
  p.font = kvq::FONT_LANTY;
  p.size = 30;
  p.color = qv::color::c4b(0x68402a);
  auto label = qv::ui::newTTFLabel(p);
  label->setName("lblName");
  qv::ui::addToCenter(label, plate.get());

  // The lambda copies the id and the callback instead of capturing this, so it does not depend on
  // the card's lifetime.
  const long long id = itemid_;
  auto touch = qv::ui::newButtonForSize(getContentSize(), [id, onTouched](auto*, auto, const std::any&) {
    if (onTouched) onTouched(id);
  });
  touch->setName("btnCard");
  // Added last so that it lies over the base and the plate and takes taps on the whole card.
  qv::ui::addToCenter(touch, this);
}
