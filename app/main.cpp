// The desktop program of the game. Until the game's start-up is wired in, it
// shows a small engine demo scene: a board of coloured tiles that slide when
// tapped, a Chinese caption and a pulsing hint. Escape (the back key) quits.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/ui/Gallery.h"

namespace {

using namespace engine;

ScenePtr makeDemoScene() {
  auto scene = Scene::create();
  const Size size = Director::getInstance()->getVisibleSize();
  scene->addChild(LayerColor::create({245, 236, 220, 255}));

  auto title = Label::createWithTTF("引擎演示 · Engine demo", "", 48);
  title->setTextColor({120, 40, 30, 255});
  title->enableOutline({255, 255, 255, 255}, 2);
  title->setPosition(size.width / 2, size.height - 160);
  scene->addChild(title);

  // A 4 x 4 board; each tile is a coloured square with its number.
  const float cell = 140.f, gap = 12.f;
  const float boardW = 4 * cell + 3 * gap;
  auto board = LayerColor::create({187, 173, 160, 255}, boardW + 2 * gap, boardW + 2 * gap);
  board->setPosition((size.width - board->getContentSize().width) / 2, size.height / 2 - boardW / 2 - 60);
  scene->addChild(board);
  const Color4B colours[] = {{238, 228, 218, 255}, {237, 224, 200, 255}, {242, 177, 121, 255},
                             {245, 149, 99, 255},  {246, 124, 95, 255},  {237, 207, 114, 255}};
  for (int i = 0; i < 16; ++i) {
    if (i % 3 == 1) continue;
    int value = 2 << (i % 6);
    auto tile = LayerColor::create(colours[i % 6], cell, cell);
    tile->setCascadeOpacityEnabled(true);
    tile->setPosition(gap + (i % 4) * (cell + gap), gap + (i / 4) * (cell + gap));
    auto number = Label::createWithTTF(std::to_string(value), "", 56);
    number->setTextColor({119, 110, 101, 255});
    number->setPosition(cell / 2, cell / 2);
    tile->addChild(number);
    board->addChild(tile, i);
    tile->setOpacity(0);
    tile->runAction(Sequence::create({DelayTime::create(0.03f * i), FadeIn::create(0.25f)}));
  }

  auto hint = Label::createWithTTF("点击方块 / Tap a tile", "", 32);
  hint->setTextColor({90, 80, 70, 255});
  hint->setPosition(size.width / 2, 180);
  scene->addChild(hint);
  hint->runAction(RepeatForever::create(Sequence::create(
      {EaseInOut::create(FadeTo::create(0.8f, 90), 2.f), EaseInOut::create(FadeTo::create(0.8f, 255), 2.f)})));

  // Tapping a tile slides it one cell to the right and back.
  auto touch = EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(true);
  Node* boardRaw = board.get();
  touch->onTouchBegan = [boardRaw](Touch* t, Event*) {
    Vec2 p = boardRaw->convertToNodeSpace(t->getLocation());
    for (const auto& child : boardRaw->getChildren()) {
      if (child->getBoundingBox().containsPoint(p) && child->getNumberOfRunningActions() == 0) {
        child->runAction(Sequence::create({EaseExponentialOut::create(MoveBy::create(0.2f, {40, 0})),
                                           EaseIn::create(MoveBy::create(0.2f, {-40, 0}), 2.f)}));
        return true;
      }
    }
    return false;
  };
  Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, board.get());

  auto keys = EventListenerKeyboard::create();
  keys->onKeyReleased = [](KeyCode key, Event*) {
    if (key == KeyCode::Back) Director::getInstance()->end();
  };
  Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(keys, 1);
  return scene;
}

}  // namespace

int main(int argc, char** argv) {
  // --gallery shows the engine's widget gallery instead of the demo.
  bool gallery = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gallery") == 0) gallery = true;
    else argv[kept++] = argv[i];
  }
  argc = kept;
  std::string error;
  auto options = engine::Application::parseOptions(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "palace: %s\n%s", error.c_str(), engine::Application::usage());
    return 2;
  }
  if (options->help) {
    std::fputs(engine::Application::usage(), stdout);
    return 0;
  }
  return engine::Application::run(*options, [gallery] {
    engine::Director::getInstance()->runWithScene(gallery ? engine::ui::createGalleryScene() : makeDemoScene());
  });
}
