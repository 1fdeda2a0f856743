/*
 * Builds a scrolling list of board pictures from a JSON config and reports a touched entry or the
 * back press to the host through two callbacks. The nodes are made in
 * onEnterTransitionDidFinish(), so list() is null before that. Row count, cells and touches all go
 * through items(), which reads config_ at the time of the call, so they agree on order and length.
 */
#include "app/views/layers/uiRankSelect.h"

#include "app/configs/kvq.h"
#include "app/model/screens/mRankText.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/rankViewKit.h"
#include "engine/Director.h"
#include "engine/particles/ParticleSystem.h"

std::shared_ptr<uiRankSelect> uiRankSelect::create(nlohmann::json config) {
  return QVView::make<uiRankSelect>(std::move(config));
}

uiRankSelect::uiRankSelect(nlohmann::json config) : config_(std::move(config)) { setOnRankSelectedCallback(nullptr); }

// An empty function is stored as one that does nothing, so onCellTouched() can call onSelected_
// untested; calling an empty std::function would throw.
void uiRankSelect::setOnRankSelectedCallback(std::function<void(const nlohmann::json&)> fn) {
  onSelected_ = fn ? std::move(fn) : [](const nlohmann::json&) {};
}

void uiRankSelect::setOnQuitCallback(std::function<void()> fn) { onQuit_ = std::move(fn); }

// A config that is no object, or whose "items" is missing or no array, counts as an empty list.
// The static array outlives the call, as the returned reference needs.
const nlohmann::json& uiRankSelect::items() const {
  static const nlohmann::json none = nlohmann::json::array();
  if (!config_.is_object()) return none;
  const auto it = config_.find("items");
  return it != config_.end() && it->is_array() ? *it : none;
}

void uiRankSelect::onEnterTransitionDidFinish() {
  QVView::onEnterTransitionDidFinish();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  setContentSize(visible);
  auto backdrop = uifunc::darkFilledSprite(visible);
  backdrop->setName("bg");
  qv::ui::addToCenter(backdrop, this);
  qv::ui::addToCenter(qv::ui::newFSButton(), this);

  auto holder = qv::ui::newLayer({visible.width * 0.8f, visible.height * 0.9f});
  holder->setName("holder");
  qv::ui::addToCenter(holder, this);
  const std::string title = config_.is_object() ? mRankText::plain(config_.value("title", nlohmann::json())) : "";
  rankViewKit::addBoardTitle(holder.get(), title, 100);

  // Shares multiply: a visible size of 1000 x 1000 gives a holder of 800 x 900 and a list of 720 x
  // 630, a little over four cells high.
  const engine::Size listSize{holder->getContentSize().width * 0.9f, holder->getContentSize().height * 0.7f};
  list_ = rankViewKit::verticalList(
      "tblSelect", listSize, kCellHeight, [this] { return static_cast<long>(items().size()); },
      [this](engine::ui::TableView* t, long idx) { return cellAt(t, idx); }, [this](long idx) { onCellTouched(idx); });
  qv::ui::addToRelAp(list_, holder.get(), kvq::AP_CC, engine::Vec2{0.5f, 0.48f});
  list_->reloadData();

  auto back = rankViewKit::backButton([this] { onBack(); });
  qv::ui::addToRelAp(back, holder.get(), kvq::AP_BL, kvq::AP_BL, {30, 30});
}

engine::ui::TableViewCellPtr uiRankSelect::cellAt(engine::ui::TableView* table, long idx) {
  auto cell = table->dequeueCell();
  if (!cell) cell = engine::ui::TableViewCell::create();
  // A reused cell may still hold the picture and sparks of another row.
  cell->removeAllChildren();
  cell->setContentSize({table->getContentSize().width, kCellHeight});
  if (idx < 0 || static_cast<std::size_t>(idx) >= items().size()) return cell;
  const nlohmann::json& item = items()[static_cast<std::size_t>(idx)];
  // value() throws on JSON that is not an object, hence the test. A bad entry becomes a blank
  // cell, so later rows keep their index.
  const std::string image = item.is_object() ? mRankText::plain(item.value("image", nlohmann::json())) : "";
  const std::string id = item.is_object() ? mRankText::plain(item.value("id", nlohmann::json())) : "";
  cell->setName(id);
  if (image.empty()) return cell;
  auto picture = qv::ui::newSprite(image);
  picture->setName("sprImage");
  qv::ui::addToCenter(picture, cell.get());
  // Fireflies over the two weekly boards.
  if (id == "rankSkillWk" || id == "rankNormalWk") {
    if (auto sparks = qv::ui::newParticle("YingHuoChong_1")) {
      sparks->setName("particle");
      qv::ui::addToRelAp(sparks, picture.get(), kvq::AP_CC, engine::Vec2{id == "rankSkillWk" ? 0.9f : 0.1f, 0.5f});
    }
  }
  return cell;
}

void uiRankSelect::onCellTouched(long idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= items().size()) return;
  onSelected_(items()[static_cast<std::size_t>(idx)]);
}

void uiRankSelect::onBack() {
  // The button that called us is our child: keep both alive until we return.
  auto keep = getPtr();
  // The callback runs first, while the chooser is still in its parent.
  if (onQuit_) onQuit_();
  removeFromParent();
}
