// The player's home off screen, entered by name: the figure dressed from the
// slot map, the wardrobe's lists and slide, and the clothes shop's pieces,
// preview and purchase through the real handler on a temporary database.
#include <gtest/gtest.h>

#include <functional>

#include "app/AppBase.h"
#include "app/configs/ConfRow.h"
#include "app/configs/kvq.h"
#include "app/model/player/ItemBase.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/utilities/cloudKV.h"
#include "app/views/controls/uiHuanzhuangItem.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/uiCharacter.h"
#include "app/views/layers/uiHuanzhuang.h"
#include "app/views/layers/uiHuanzhuangShop.h"
#include "app/views/scenes/meta/sHuanzhuang.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "support/AppSceneWorld.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

json piece(long long id, const char* name, int price, long long unlock = 0, const char* unlockDesc = "") {
  const std::string n = std::to_string(id % 1000);
  return json{{"id", id},
              {"name", name},
              {"desc", std::string(name) + "$第二行"},
              {"img", "c" + n},
              {"imgbig", "big" + n},
              {"price", price},
              {"unlockItemId", unlock},
              {"unlockDesc", unlockDesc}};
}

class DressUpTest : public testsupport::AppSceneWorld {
 protected:
  void SetUp() override {
    AppSceneWorld::SetUp();
    setTable("client_config/yifu.json",
             json::array({piece(101015001, "素衣", 0), piece(101015002, "华服", 100),
                          piece(101015003, "凤袍", 50, 102004001, "集得卡$方可购买"), piece(101015004, "舞衣", 10)}));
    setTable("client_config/faxing.json", json::array({{{"id", 101016001},
                                                        {"name", "两把头"},
                                                        {"img", "h1"},
                                                        {"imgfront", "front1"},
                                                        {"imgback", "back1"},
                                                        {"price", 0},
                                                        {"unlockItemId", 0}},
                                                       {{"id", 101016002},
                                                        {"name", "垂髻"},
                                                        {"img", "h2"},
                                                        {"imgfront", "front2"},
                                                        {"imgback", ""},
                                                        {"price", 50},
                                                        {"unlockItemId", 0}}}));
    registerPlayer();
    // What start-up does: the default pieces, owned and worn.
    Request::syncItems(json::array({{{"itemid", 101016001}, {"num", 1}}}));
    cloudKV::getInstance().set(kvq::kHuanzhuangSlots, json{{"101015", 101015001}, {"101016", 101016001}});
    Toast::reset();
    startApp();
  }
  sHuanzhuang& enterHome() {
    auto view = std::dynamic_pointer_cast<sHuanzhuang>(app_->createView("sHuanzhuang"));
    EXPECT_NE(view, nullptr);
    director().pushScene(view->wrapScene());
    tick(0.f);
    tick(0.f);
    return *view;
  }
  void setGold(long long gold) { Request::syncItems(json::array({{{"itemid", 101003001}, {"num", gold}}})); }
  static engine::Label* labelWith(engine::Node* root, const std::string& text) {
    if (!root) return nullptr;
    if (auto* l = dynamic_cast<engine::Label*>(root); l && l->getString() == text) return l;
    for (const auto& c : root->getChildren())
      if (auto* found = labelWith(c.get(), text)) return found;
    return nullptr;
  }
  // Missing art is a square labelled with the image's name: a layer "shows"
  // an image when such a label stands in it.
  // Art in the package is a sprite of that image.
  static bool shows(engine::Node* layer, const std::string& image) {
    if (!layer) return false;
    if (labelWith(layer, image)) return true;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(layer);
        sprite && sprite->getTexture() &&
        sprite->getTexture()->getPath().find("img/" + image + ".png") != std::string::npos)
      return true;
    for (const auto& c : layer->getChildren())
      if (shows(c.get(), image)) return true;
    return false;
  }
  static std::string text(engine::Node* root, const std::string& name) {
    auto* l = root ? dynamic_cast<engine::Label*>(root->findDescendantByName(name)) : nullptr;
    return l ? l->getString() : "<none>";
  }
  std::vector<long long> cards(uiHuanzhuang& wardrobe) {
    std::vector<long long> ids;
    for (const auto& c : wardrobe.list()->getInnerContainer()->getChildren())
      if (auto* card = dynamic_cast<uiHuanzhuangItem*>(c.get())) ids.push_back(card->itemid());
    return ids;
  }
};

TEST_F(DressUpTest, HomeByNameShowsItsFrameAndAFigureThatFollowsTheSlots) {
  auto& home = enterHome();
  EXPECT_EQ(text(&home, "lblNickname"), sHuanzhuang::kNoNickname);
  for (const char* name : {"btnRename", "uiGold2", "btnWardrobe", "btnShop", "btnRecord", "btnBack", "btnFreeSpot"})
    EXPECT_NE(home.findDescendantByName(name), nullptr) << name;
  EXPECT_EQ(sHuanzhuang::nicknameLine(std::string("小主")), "「小主」");
  // The nickname dialog's answers: a failure keeps the line and shows its message.
  home.onNicknameFailed(json{{"code", "100045"}, {"msg", "换个名字吧"}});
  EXPECT_EQ(text(&home, "lblNickname"), sHuanzhuang::kNoNickname);
  EXPECT_NE(labelWith(director().getRunningScene(), "换个名字吧"), nullptr);
  CurUser->setNickname("小主");
  home.onNicknameChanged();
  EXPECT_EQ(text(&home, "lblNickname"), "「小主」");
  tap(home.findDescendantByName("btnRecord"));
  EXPECT_NE(home.getChildByName("uiMyAchievement"), nullptr);

  uiCharacter* figure = home.figure();
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->getPosition(), (engine::Vec2{360, 512}));
  EXPECT_TRUE(shows(figure->hairFront(), "front1"));
  EXPECT_TRUE(figure->hairBack()->isVisible());
  EXPECT_TRUE(shows(figure->hairBack(), "back1"));
  EXPECT_TRUE(shows(figure->clothes(), "big1"));

  // A style without a back part hides the back hair; one with it shows it again.
  Request::syncItems(json::array({{{"itemid", 101016002}, {"num", 1}}}));
  CurUser->getItemByItemId(101016002)->equip();
  EXPECT_TRUE(shows(figure->hairFront(), "front2"));
  EXPECT_FALSE(figure->hairBack()->isVisible());
  CurUser->getItemByItemId(101016001)->equip();
  EXPECT_TRUE(figure->hairBack()->isVisible());
  EXPECT_TRUE(shows(figure->hairBack(), "back1"));

  // Previews never touch the slot map; an id without its row changes nothing.
  figure->_replaceWear(101015099);
  figure->_replaceHair(101015002);  // clothes are no hairstyle
  EXPECT_TRUE(shows(figure->clothes(), "big1"));
  EXPECT_TRUE(shows(figure->hairFront(), "front1"));

  // Blinking: eyes open for the drawn time, closed for 0.1 s.
  const float open = figure->openFor();
  EXPECT_GE(open, 1.5f);
  EXPECT_LE(open, 2.5f);
  tick(0.f);
  EXPECT_FALSE(figure->closeEye()->isVisible());
  tick(open + 0.02f);
  EXPECT_TRUE(figure->closeEye()->isVisible());
  tick(0.1f);
  EXPECT_FALSE(figure->closeEye()->isVisible());
}

TEST_F(DressUpTest, WardrobeSlidesListsOwnedPiecesAndPutsATouchedOneOn) {
  auto& home = enterHome();
  uiHuanzhuang& wardrobe = *home.wardrobe();
  EXPECT_FALSE(wardrobe.isShown());
  EXPECT_EQ(wardrobe.getPosition(), (engine::Vec2{360, -75}));

  tap(home.findDescendantByName("btnWardrobe"));
  tick(0.2f);
  tick(0.1f);
  EXPECT_TRUE(wardrobe.isShown());
  EXPECT_FLOAT_EQ(wardrobe.getPositionY(), 345.f) << "its top edge 345 above the bottom";
  EXPECT_EQ(cards(wardrobe), std::vector<long long>{101015001});
  auto* worn = wardrobe.list()->getInnerContainer()->findDescendantByName("card_101015001");
  EXPECT_TRUE(shows(worn, "hz/ui/dise_xuanzhong"));
  EXPECT_EQ(text(worn, "lblName"), "素衣");

  // The hair tab lists the default hairstyle only; the selected tab stands 10 higher.
  const float tab1 = wardrobe.tabButton(1)->getPositionY();
  tap(wardrobe.tabButton(2));
  tick(0.2f);
  EXPECT_EQ(cards(wardrobe), std::vector<long long>{101016001});
  EXPECT_FLOAT_EQ(wardrobe.tabButton(1)->getPositionY(), tab1 - 10.f);
  EXPECT_FLOAT_EQ(wardrobe.tabButton(2)->getPositionY(), tab1);

  // Touching the worn piece changes nothing.
  const json slots = cloudKV::getInstance().get(kvq::kHuanzhuangSlots, json());
  tap(wardrobe.list()->getInnerContainer()->findDescendantByName("card_101016001"));
  EXPECT_EQ(cloudKV::getInstance().get(kvq::kHuanzhuangSlots, json()), slots);

  // A piece the player gains shows at once; touching it puts it on.
  wardrobe.showHuanzhuangType(1);
  Request::syncItems(json::array({{{"itemid", 101015002}, {"num", 1}}}));
  EXPECT_EQ(cards(wardrobe), (std::vector<long long>{101015001, 101015002}));
  tap(wardrobe.list()->getInnerContainer()->findDescendantByName("card_101015002"));
  EXPECT_EQ(cloudKV::getInstance().get(kvq::kHuanzhuangSlots, json())["101015"], 101015002);
  EXPECT_TRUE(shows(home.figure()->clothes(), "big2"));
  EXPECT_TRUE(
      shows(wardrobe.list()->getInnerContainer()->findDescendantByName("card_101015002"), "hz/ui/dise_xuanzhong"));

  // A free spot of the home hides it again.
  home.onFreeSpotTouched();
  tick(0.2f);
  EXPECT_FALSE(wardrobe.isShown());
  EXPECT_FLOAT_EQ(wardrobe.getPositionY(), -75.f);
}

TEST_F(DressUpTest, ShopDrawsPiecesByStateAndBuysWithGoldInOneStep) {
  auto& home = enterHome();
  tap(home.findDescendantByName("btnShop"));
  uiHuanzhuangShop* shop = home.shop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->currentTab(), 1);
  struct Row {
    long long id;
    const char* plate;
    bool enabled;
  };
  const Row rows[] = {{101015001, "已拥有", true}, {101015002, "<none>", true}, {101015003, "未解锁", false}};
  for (const Row& r : rows) {
    auto* button = shop->pieceButton(r.id);
    ASSERT_NE(button, nullptr) << r.id;
    EXPECT_EQ(text(button, "lblPlate"), r.plate) << r.id;
    EXPECT_EQ(dynamic_cast<engine::ui::Widget*>(button)->isEnabled(), r.enabled) << r.id;
  }
  EXPECT_EQ(text(shop->pieceButton(101015002), "lblPrice"), "100");
  EXPECT_NE(labelWith(shop->pieceButton(101015003), "集得卡"), nullptr);
  EXPECT_NE(labelWith(shop->pieceButton(101015003), "方可购买"), nullptr);
  // Four pieces: two rows of the grid, the fourth alone on the left of the second.
  EXPECT_EQ(shop->pieceButton(101015004)->getPositionX(), shop->pieceButton(101015001)->getPositionX());
  EXPECT_FLOAT_EQ(shop->pieceButton(101015001)->getPositionY() - shop->pieceButton(101015004)->getPositionY(),
                  uiHuanzhuangShop::kPieceHeight + uiHuanzhuangShop::kRowGap);

  // The worn piece is selected when the shop opens; the owned one needs no buy button.
  ASSERT_NE(shop->selectedRow(), nullptr);
  EXPECT_EQ(shop->selectedRow()->id(), 101015001);
  EXPECT_NE(shop->detail()->findDescendantByName("plateOwned"), nullptr);

  // Exactly the price in gold: bought in one step, shown as owned, not worn.
  setGold(100);
  tap(shop->pieceButton(101015002));
  EXPECT_EQ(text(shop->detail(), "lblName"), "「华服」");
  EXPECT_EQ(text(shop->detail(), "lblDesc2"), "第二行");
  tap(shop->detail()->findDescendantByName("btnBuy"));
  EXPECT_EQ(dbCount(101015002), 1);
  EXPECT_EQ(dbCount(101003001), 0);
  EXPECT_EQ(CurUser->gold(), 0);
  EXPECT_EQ(text(shop->pieceButton(101015002), "lblPlate"), "已拥有");
  EXPECT_NE(shop->detail()->findDescendantByName("plateOwned"), nullptr);
  EXPECT_NE(labelWith(director().getRunningScene(), "获得华服x1"), nullptr);
  EXPECT_TRUE(shows(home.figure()->clothes(), "big1")) << "buying does not put the piece on";
  EXPECT_EQ(home.wardrobe()->getItemsForType(101015).size(), 2u);

  // Too little gold: a toast says so and nothing changes.
  tap(shop->pieceButton(101015004));
  const json before = snapshot();
  tap(shop->detail()->findDescendantByName("btnBuy"));
  EXPECT_EQ(snapshot(), before);
  EXPECT_NE(labelWith(director().getRunningScene(), "元宝不足"), nullptr);
  EXPECT_EQ(text(shop->pieceButton(101015004), "lblPlate"), "<none>");

  // A touch outside the panel closes the shop.
  tapAt({600, 1200});
  EXPECT_EQ(home.shop(), nullptr);
}

TEST_F(DressUpTest, ShopPreviewWearsThePiecesOfBothTabsAndEachTabKeepsItsOwn) {
  auto& home = enterHome();
  home.onShop();
  uiHuanzhuangShop* shop = home.shop();
  ASSERT_NE(shop, nullptr);
  tap(shop->findDescendantByName("tab2"));
  EXPECT_EQ(shop->currentTab(), 2);
  EXPECT_EQ(shop->selectedRow()->id(), 101016001);
  tap(shop->pieceButton(101016002));
  tap(shop->findDescendantByName("tab1"));
  tap(shop->pieceButton(101015002));
  uiCharacter* preview = shop->previewFigure();
  ASSERT_NE(preview, nullptr);
  EXPECT_FLOAT_EQ(preview->getScale(), 0.8f);
  EXPECT_TRUE(shows(preview->clothes(), "big2"));
  EXPECT_TRUE(shows(preview->hairFront(), "front2"));
  EXPECT_FALSE(preview->hairBack()->isVisible());
  tap(shop->findDescendantByName("tab2"));
  EXPECT_EQ(shop->selectedRow()->id(), 101016002);
  // The slot map and the home's figure are untouched by previews.
  EXPECT_EQ(cloudKV::getInstance().get(kvq::kHuanzhuangSlots, json()),
            (json{{"101015", 101015001}, {"101016", 101016001}}));
  EXPECT_TRUE(shows(home.figure()->hairFront(), "front1"));
}

}  // namespace

namespace {

TEST_F(DressUpTest, BadWardrobeDataIsSkippedNeverAStop) {
  // Slots holding an unknown piece and a text: the figure keeps its layers.
  cloudKV::getInstance().set(kvq::kHuanzhuangSlots, json{{"101015", 101015099}, {"101016", "x"}});
  auto& home = enterHome();
  uiCharacter* figure = home.figure();
  ASSERT_NE(figure, nullptr);
  EXPECT_FALSE(shows(figure->clothes(), "big1"));
  EXPECT_FALSE(shows(figure->hairFront(), "front1"));
  EXPECT_TRUE(figure->hairBack()->isVisible());

  // An owned piece without its row is left out of the wardrobe.
  Request::syncItems(json::array({{{"itemid", 101015077}, {"num", 1}}}));
  home.onWardrobe();
  EXPECT_EQ(cards(*home.wardrobe()), std::vector<long long>{101015001});

  // A card without its item is empty and takes no touch.
  auto card = uiHuanzhuangItem::create(nullptr, {250, 290}, [](long long) { FAIL(); });
  EXPECT_EQ(card->itemid(), 0);
  EXPECT_EQ(card->findDescendantByName("btnCard"), nullptr);
}

}  // namespace
