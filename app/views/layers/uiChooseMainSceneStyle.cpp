/*
 * Builds the chooser once and carries a choice through to payment. A tap on a preview selects its
 * square in the radio group, and the square's watcher stores the scene name in choice_. onConfirm
 * compares that with curstyle_, read at build time, and opens the confirmation, whose callback
 * runs onPay. The build steps must keep their order: the backdrop goes in before the panel, and
 * the steps after buildPanel hang their nodes on panel_.
 */
#include "app/views/layers/uiChooseMainSceneStyle.h"

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/model/screens/mMainStyleChoice.h"
#include "app/utilities/mRadioGroup.h"
#include "app/utilities/qvColor.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/controls/btnIconText.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/plateOrnament.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/removeDialog.h"
#include "app/views/layers/uiChangeMainSceneConfirm.h"
#include "app/views/plugins/pluginRadio.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

QV_REGISTER_VIEW(uiChooseMainSceneStyle)

namespace {

// The colour text() gives its labels, so a change here recolours the title, total, captions,
// description and price together.
constexpr std::uint32_t kInk = 0x68402A;

std::shared_ptr<engine::Label> text(const std::string& s, const char* font, float size) {
  qv::ui::LabelParams p;
  p.text = s;
  p.font = font;
  p.size = size;
  p.color = qv::color::c4b(kInk);
  return qv::ui::newTTFLabel(p);
}

// Returns the same static vector at each call. buildDescription takes rbegin() and rend() from two
// separate calls, and they form a valid range only because of that.
const std::vector<std::string>& description() {
  static const std::vector<std::string> lines = {
      "微信投票结束后，我们根据小仙女们的建议选择了新版首屏。",
      "但为了照顾把票投给老版首屏的小公举，程序猿哥哥临时决定",
      "为大家加班制作切换功能。",
      "所以，我在此郑重保证，更换首屏所花费的元宝，将全部被捐",
      "献给程序猿哥哥用于治疗他因熬夜加班导致的秃头症。",
  };
  return lines;
}

}  // namespace

std::shared_ptr<uiChooseMainSceneStyle> uiChooseMainSceneStyle::create() {
  return QVView::create<uiChooseMainSceneStyle>(nullptr, std::string(kName), std::nullopt);
}

void uiChooseMainSceneStyle::afterCreate() {
  QVView::afterCreate();
  setName(kName);
  updateSize(engine::Director::getInstance()->getWinSize());
}

// Finds the button by the name buildOption gave it, "preview_" plus the scene name, so the two
// must change together. Null until buildPanel has run.
engine::Node* uiChooseMainSceneStyle::preview(const std::string& scene) const {
  return panel_ ? panel_->findDescendantByName("preview_" + scene) : nullptr;
}

engine::Node* uiChooseMainSceneStyle::square(const std::string& scene) const {
  return panel_ ? panel_->findDescendantByName("square_" + scene) : nullptr;
}

// A closed box can still be alive in someone else's hands, so living is not enough: it must also
// have a parent to count as on screen.
uiChangeMainSceneConfirm* uiChooseMainSceneStyle::confirmation() const {
  auto c = confirm_.lock();
  return c && c->getParent() ? dynamic_cast<uiChangeMainSceneConfirm*>(c.get()) : nullptr;
}

void uiChooseMainSceneStyle::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  // A view that is taken out and added again would otherwise build a second set of nodes over the
  // first.
  if (built_) return;
  built_ = true;
  curstyle_ = mMainStyleChoice::styleInUse();
  // Starting from the style in use means that confirming without touching an option ends in the
  // same-style toast, not in a payment.
  choice_ = curstyle_;
  buildBackdrop();
  buildPanel();
  buildTitle();
  buildOptions();
  buildDescription();
  buildButtons();
}

void uiChooseMainSceneStyle::buildBackdrop() {
  // The closing button spans the whole view and goes in first, so the dim layer and the panel are
  // added over it. The callback asks selfLocker for the view at tap time and does nothing if it is
  // gone.
  auto close = qv::ui::newButtonForSize(getContentSize(), [self = selfLocker(this)](auto*, auto, const std::any&) {
    if (auto me = self()) me->onQuit();
  });
  close->setName("btnQuit");
  qv::ui::addToCenter(close, this);
  const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
  qv::ui::addToCenter(qv::ui::newLayerColor(vs, engine::Color4B{0, 0, 0, 180}), this)->setName("bg");
}

void uiChooseMainSceneStyle::buildPanel() {
  // The panel takes its taps, so only taps outside it close the chooser.
  auto panel = uifunc::cliplayer9("levelui/tankuang", {570, 900}, "shallow");
  panel->setName("panel");
  panel_ = qv::ui::addToCenter(panel, this);
  qv::ui::btnExtends(panel_);
}

void uiChooseMainSceneStyle::buildTitle() {
  // The plate's centre sits on the panel's top edge, so half of its height, 37.5, stands above the
  // panel. The ring positions depend on the plate's size: 25 from the left, 335 = 360 - 25, and
  // half the height for y.
  auto plate = qv::ui::newScale9Sprite("levelui/biaoti", {360, 75});
  plate->setName("titlePlate");
  qv::ui::addToRelAp(plate, panel_, kvq::AP_CC, kvq::AP_TC);
  for (float x : {25.f, 335.f}) qv::ui::addTo(plateOrnament::ring(), plate.get(), kvq::AP_CC, {x, 37.5f});
  auto title = text("换个皮肤", kvq::FONT_SYSONG, 50);
  title->setName("lblTitle");
  qv::ui::addToCenter(title, plate.get());

  auto total = text(mMainStyleChoice::totalText(mMainStyleChoice::total()), kvq::FONT_LANTY, 20);
  total->setName("lblTotal");
  qv::ui::addToRelAp(total, panel_, kvq::AP_TC, kvq::AP_TC, {0, -70});
}

void uiChooseMainSceneStyle::buildOptions() {
  // The group must exist before the first buildOption call, which hands it to the option's square.
  group_ = mRadioGroup::create();
  QVLayout::Items options;
  for (const auto& option : mMainStyleChoice::options())
    options.push_back(buildOption(option.scene, option.preview, option.caption));
  auto row = QVLayout::createWithItems(options, QVLayout::VerBtm, 50);
  row->setName("options");
  qv::ui::addToRelAp(row, panel_, kvq::AP_TC, engine::Vec2{0.5f, 0.87f});
  // Sent last, once both the squares and their watchers have joined the group: a square added
  // later would miss the initial selection and its tick.
  group_->broadcast(curstyle_);
}

// One option: its preview with its caption under it and its selection square
// at the lower right corner.
engine::Node::Ptr uiChooseMainSceneStyle::buildOption(const std::string& scene, const std::string& previewImage,
                                                      const std::string& captionText) {
  qv::ui::ButtonParams bp;
  bp.normal = previewImage;
  // The square is made before the preview because the preview's callback needs it: the tap is not
  // handled by the image itself but passed on as setRadioSelected, so image and square cannot
  // disagree.
  auto squareHost = std::make_shared<QVView>();
  squareHost->init(std::nullopt);
  std::weak_ptr<QVView> weakSquare = squareHost;
  bp.cb = [weakSquare](auto*, auto, const std::any&) {
    if (auto sq = weakSquare.lock()) sq->call("setRadioSelected", true);
  };
  auto image = qv::ui::newButton(bp);
  image->setName("preview_" + scene);
  const engine::Size is = image->getContentSize();

  auto caption = text(captionText, kvq::FONT_LANTY, 30);
  caption->setName("lblCaption");
  qv::ui::addToRelAp(caption, image.get(), kvq::AP_TC, kvq::AP_BC, {0, -25});

  auto frame = qv::ui::newSprite("mainSceneStyleChooser/xiaofangkuai");
  const engine::Size fs = frame->getContentSize();
  squareHost->updateSize(fs);
  squareHost->setName("square_" + scene);
  qv::ui::addToCenter(frame, squareHost.get());
  // The square's lower right corner goes 5 past the image's own corner on both axes: on an image
  // 200 wide its right edge is at 205 and its bottom at -5.
  qv::ui::addTo(squareHost, image.get(), {1.f, 0.f}, {is.width + 5, -5});

  // The plugin comes first, since the calls below reach its methods by name. The tag is the scene
  // name, the value that the group's broadcast carries and that the watcher writes to choice_.
  squareHost->addComponent(pluginRadio::kName);
  squareHost->call("setRadioTag", nlohmann::json(scene));
  squareHost->call("setRadioGroup", group_);
  // The square's own component keeps this watcher, so a strong pointer to the square in it would
  // form a cycle and neither would be freed.
  squareHost->call("addRadioWatcher",
                   pluginRadio::Watcher(
                       [weakSquare, self = selfLocker(this)](bool on, std::optional<bool>, const nlohmann::json& tag) {
                         auto sq = weakSquare.lock();
                         if (!sq) return;
                         // Only a selection writes choice_. The square being switched off leaves
                         // it alone, so the result does not depend on which of the two squares is
                         // told first. Switching off loops until no child named "tick" is left,
                         // however many were added.
                         if (on) {
                           auto tick = qv::ui::newSprite("mainSceneStyleChooser/xiaofangkuai_lv");
                           tick->setName("tick");
                           qv::ui::addToCenter(tick, sq.get());
                           if (auto me = self()) me->choice_ = tag.get<std::string>();
                         } else {
                           while (auto* t = sq->getChildByName("tick")) t->removeFromParent();
                         }
                       }));
  squares_.push_back(squareHost);
  return image;
}

void uiChooseMainSceneStyle::buildDescription() {
  // Top down (the layout stacks upwards, the first lowest).
  QVLayout::Items lines;
  for (auto it = description().rbegin(); it != description().rend(); ++it)
    lines.push_back(text(*it, kvq::FONT_LANTY, 18));
  auto block = QVLayout::createWithItems(lines, QVLayout::HorLft, 20);
  block->setName("description");
  qv::ui::addToRelAp(block, panel_, kvq::AP_BC, engine::Vec2{0.5f, 0.2f});
}

void uiChooseMainSceneStyle::buildButtons() {
  auto self = selfLocker(this);
  auto cancel = btnIconText(
      [self](auto*, auto, const std::any&) {
        if (auto me = self()) me->onQuit();
      },
      "levelui/wrong", "取消");
  cancel->setName("btnCancel");
  btnCancel_ = cancel.get();
  auto confirm = btnIconText(
      [self](auto*, auto, const std::any&) {
        if (auto me = self()) me->onConfirm();
      },
      "levelui/right", "确定替换");
  confirm->setName("btnConfirm");
  btnConfirm_ = confirm.get();
  // The price is a child of the confirm button and hangs 5 below its lower edge, so the row's
  // offset from the panel's bottom has to include its height: a price 30 high gives 50 + 30 - 10 =
  // 70.
  auto price = QVLayout::createWithItems(
      {qv::ui::newSprite("yuanbao"), text(std::to_string(mMainStyleChoice::kPrice), kvq::FONT_DEFAULT, 25)},
      QVLayout::VerCen, 5);
  price->setName("price");
  qv::ui::addToRelAp(price, confirm.get(), kvq::AP_TC, kvq::AP_BC, {0, -5});
  auto buttons = QVLayout::createWithItems({cancel, confirm}, QVLayout::VerCen, 50);
  buttons->setName("buttons");
  // Raised from 50 so the price under the confirmation stays off the frame.
  qv::ui::addToRelAp(buttons, panel_, kvq::AP_BC, kvq::AP_BC, {0, 50 + price->getContentSize().height - 10});
}

// Nothing is paid or stored here; a different style only opens the question, and the payment waits
// for its callback.
void uiChooseMainSceneStyle::onConfirm() {
  if (mMainStyleChoice::confirmStep(choice_, curstyle_) == mMainStyleChoice::Step::SameStyle) {
    TOAST(mMainStyleChoice::kSameStyleToast);
    return;
  }
  auto box = uiChangeMainSceneConfirm::create(mMainStyleChoice::confirmText());
  // The box becomes a child of this view and holds the callback, so a strong pointer here would
  // make the two keep each other alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  box->setCbOnConfirm([weak] {
    if (auto me = std::dynamic_pointer_cast<uiChooseMainSceneStyle>(weak.lock())) me->onPay();
  });
  confirm_ = box;
  qv::ui::addToCenter(box, this);
}

// Asks for the style in use afresh, because curstyle_ keeps its value from the build even after a
// payment. Once pay() has stored choice_, a second run stops at this first test.
void uiChooseMainSceneStyle::onPay() {
  // A second confirm before the host has moved on never pays twice.
  if (mMainStyleChoice::styleInUse() == choice_) {
    TOAST(mMainStyleChoice::kSameStyleToast);
    return;
  }
  // A refused payment returns before the callback, so the host does not change scenes for a style
  // that was not bought.
  if (!mMainStyleChoice::pay(choice_)) {
    TOAST(mMainStyleChoice::kGoldShortToast);
    return;
  }
  // The chooser does not remove itself after a payment; what follows is left to the host's
  // callback.
  if (cbOnStyleChanged_) cbOnStyleChanged_();
}

void uiChooseMainSceneStyle::onQuit() {
  // The dismiss callback may drop the last other reference to this view, and removeDialog still
  // needs it afterwards.
  auto keep = getPtr();
  if (cbOnDismiss_) cbOnDismiss_();
  removeDialog(*this, kName);
}
