/*
 * Builds a demo scene that shows the engine's widgets, drawing, clipping, scrolling and effects
 * side by side. Its images and a small digit font are generated into the writable folder first,
 * because the buttons, panel, table cells and hopping box load them from there. Each section
 * function then creates its nodes at fixed positions on a 720 by 1280 area and adds them to the
 * scene. Movement comes from repeating actions attached to the nodes, so nothing here has to be
 * called again once the scene is returned.
 */
#include "engine/ui/Gallery.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <string>

#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/FontCache.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/ColorEffect.h"
#include "engine/draw/DrawNode.h"
#include "engine/draw/JumpBy.h"
#include "engine/draw/OrbitCamera.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/BitmapLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"

namespace engine::ui {
namespace {

// A rounded box with a darker border, as a button or frame image.
void writeBox(const std::string& path, int w, int h, SDL_Color fill, SDL_Color border, int radius) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y) {
    // Rows are found through pitch, which counts bytes and may be larger than w * 4. RGBA32 stores
    // its bytes in the order r, g, b, a, which the writes below rely on.
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      // Finds the nearest point of the inner box that excludes the corner radius. With w = 60 and
      // radius 10, x = 3 gives 10, x = 55 gives 49 and x = 30 stays 30. The distance to that point
      // exceeds the radius just in the cut-off corners, which become transparent.
      int cx = x < radius ? radius : x >= w - radius ? w - radius - 1 : x;
      int cy = y < radius ? radius : y >= h - radius ? h - radius - 1 : y;
      float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
      Uint8* p = row + x * 4;
      if (d > radius) {
        p[0] = p[1] = p[2] = p[3] = 0;
        continue;
      }
      // The border is three pixels wide: the distance test draws it around the corners, the
      // coordinate tests along the straight sides.
      bool edge = d > radius - 3 || x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      SDL_Color c = edge ? border : fill;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
  SDL_UnlockSurface(s);
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

void writePattern(const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  for (int y = 0; y < 32; y += 8)
    for (int x = 0; x < 32; x += 8) {
      SDL_Rect r{x, y, 8, 8};
      // Squares alternate because x + y grows by 8 per square: (0, 0) gives 0 and is light, (8, 0)
      // gives 1 and is dark. Four squares per side is an even number, so the pattern continues
      // without a seam when repeated.
      bool dark = ((x + y) / 8) % 2;
      SDL_FillRect(s, &r, SDL_MapRGBA(s->format, dark ? 104 : 230, dark ? 64 : 200, dark ? 42 : 150, 255));
    }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

// A digits bitmap font drawn with the default TrueType font.
void writeDigitsFont(const std::string& folder) {
  TTF_Font* f = FontCache::getInstance()->getFont("", 32);
  // Without a font neither the page nor the description is written.
  if (!f) return;
  SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 320, 40, 32, SDL_PIXELFORMAT_RGBA32);
  if (!page) return;
  SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 0, 0, 0, 0));
  // The page name given here has to match the PNG saved below, because the label looks for it
  // beside the .fnt file.
  std::string fnt =
      "info face=\"digits\" size=32\ncommon lineHeight=40 base=32 scaleW=320 scaleH=40 pages=1\n"
      "page id=0 file=\"digits.png\"\nchars count=10\n";
  for (int d = 0; d < 10; ++d) {
    char ch[2] = {static_cast<char>('0' + d), 0};
    SDL_Surface* g = TTF_RenderUTF8_Blended(f, ch, SDL_Color{255, 220, 120, 255});
    if (!g) continue;
    // Blending is off so that the glyph's colour and alpha are copied as they are. Blending onto
    // the transparent page would darken the soft edges.
    SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_NONE);
    // Each digit has a 32-pixel column, so 7 starts at x = 224 and ten columns fill the page width
    // of 320.
    SDL_Rect dst{d * 32, 0, g->w, g->h};
    SDL_BlitSurface(g, nullptr, page, &dst);
    // The id is the character code, 48 for the digit 0, since '0' + d is an int and prints as a
    // number. The advance equals the glyph's width, so digits stand directly next to each other.
    fnt += "char id=" + std::to_string('0' + d) + " x=" + std::to_string(d * 32) +
           " y=0 width=" + std::to_string(g->w) + " height=" + std::to_string(g->h) +
           " xoffset=0 yoffset=0 xadvance=" + std::to_string(g->w) + " page=0\n";
    SDL_FreeSurface(g);
  }
  IMG_SavePNG(page, (folder + "digits.png").c_str());
  SDL_FreeSurface(page);
  FileUtils::getInstance()->writeStringToFile(fnt, folder + "digits.fnt");
}

std::string makeArt() {
  auto* files = FileUtils::getInstance();
  std::string folder = files->getWritablePath() + "gallery/";
  // The font description is written last and serves as the mark that the set is complete. While it
  // exists nothing is drawn again, so a change to the art shows up only after that file has been
  // removed.
  if (!files->isFileExist(folder + "digits.fnt")) {
    files->createDirectory(folder);
    writeBox(folder + "btn_normal.png", 60, 40, {222, 120, 80, 255}, {120, 50, 30, 255}, 10);
    writeBox(folder + "btn_pressed.png", 60, 40, {250, 170, 110, 255}, {120, 50, 30, 255}, 10);
    writeBox(folder + "btn_disabled.png", 60, 40, {170, 170, 170, 255}, {90, 90, 90, 255}, 10);
    writeBox(folder + "frame.png", 40, 40, {255, 252, 222, 255}, {104, 64, 42, 255}, 12);
    writePattern(folder + "pattern.png");
    writeDigitsFont(folder);
  }
  return folder;
}

std::shared_ptr<RichText> caption(const std::string& text, Vec2 at) {
  auto l = RichText::createPlain(text, "", 22, Color3B{255, 252, 222});
  // Anchored at the left middle, so the given position is where the text starts, whatever its
  // length.
  l->setAnchorPoint(Vec2(0, 0.5f));
  l->setPosition(at);
  return l;
}

// Title, in the markup of the game's texts.
void addTitle(Scene& scene) {
  RichText::Style titleStyle;
  titleStyle.fontSize = 40;
  titleStyle.color = Color3B{255, 252, 222};
  // The first run sets a colour and keeps size 40 from the style, the second overrides both, and
  // the text after the last div takes the style unchanged. The spelling fontColor also exercises
  // the case-blind attribute names.
  auto title = RichText::create(
      "<div fontcolor=#fffcde>组件</div><div fontColor=#af3634 fontsize=50>展示</div> gallery", titleStyle);
  title->setPosition(360, 1230);
  scene.addChild(title);
}

// Buttons: normal, pressed, disabled faces; grey; nine-slice with a title.
void addButtons(Scene& scene, const std::string& art) {
  scene.addChild(caption("按钮 buttons", {20, 1160}));
  auto b1 = Button::create(art + "btn_normal.png", art + "btn_pressed.png", art + "btn_disabled.png");
  b1->setScale9Enabled(true);
  // The explicit size replaces the 60 by 40 of the generated image; nine-slice keeps the rounded
  // corners from being stretched with it.
  b1->setContentSize({150, 60});
  b1->setTitleText("确定");
  b1->setTitleFontSize(30);
  b1->setPressedActionEnabled(true);
  b1->setPosition(110, 1100);
  scene.addChild(b1);
  auto b2 = Button::create(art + "btn_normal.png", art + "btn_pressed.png", art + "btn_disabled.png");
  b2->setScale9Enabled(true);
  b2->setContentSize({150, 60});
  b2->setTitleText("不可用");
  b2->setTitleFontSize(26);
  b2->setBright(false);
  b2->setEnabled(false);
  b2->setPosition(280, 1100);
  scene.addChild(b2);
  auto b3 = Button::create(art + "btn_normal.png");
  b3->setScale9Enabled(true);
  b3->setContentSize({150, 60});
  b3->setTitleText("灰色");
  b3->setTitleFontSize(26);
  // The grey program is set on the normal face alone. That is enough here, because this button has
  // no pressed or disabled image and shows its normal face in every state.
  b3->getRendererNormal()->setProgramState(ProgramState::getGray());
  b3->setPosition(450, 1100);
  scene.addChild(b3);
  auto digits = BitmapLabel::create("2048", art + "digits.fnt");
  digits->setPosition(620, 1100);
  scene.addChild(digits);
}

// A framed panel: nine-slice stencil over a pattern fill, frame on top.
void addFramedPanel(Scene& scene, const std::string& art) {
  scene.addChild(caption("裁剪与九宫格 clipping, nine-slice", {20, 1030}));
  auto panel = Node::create();
  panel->setPosition(160, 900);
  auto stencil = Scale9Sprite::create(art + "frame.png");
  // Two units smaller each way than the frame added later, so the frame overlaps the edge of the
  // clipped pattern.
  if (stencil) stencil->setPreferredSize({268, 200});
  auto clip = ClippingNode::create(stencil);
  clip->setAlphaThreshold(0);
  auto fill = Sprite::create(art + "pattern.png");
  if (fill) {
    // The rectangle is larger than the 32 by 32 texture, so repeating has to be on for the pattern
    // to tile. 400 by 300 also covers the whole 268 by 200 stencil.
    fill->getTexture()->setRepeat(true);
    fill->setTextureRect(Rect(0, 0, 400, 300));
    clip->addChild(fill);
  }
  panel->addChild(clip);
  auto frame = Scale9Sprite::create(art + "frame.png");
  if (frame) {
    frame->setPreferredSize({270, 202});
    frame->setOpacity(140);
    panel->addChild(frame);
  }
  auto poem = RichText::create(
      "<div fontcolor=#68402a>吉时已到</div><div fontcolor=#af3634>小礼</div><div fontcolor=#68402a>奉上</div>",
      RichText::Style{"", 30, Color3B::BLACK, 220, 5, -2});
  poem->startReveal(4);
  // Restarts the reveal every 4 seconds. The callback holds a plain pointer because the action
  // belongs to the poem itself; a shared pointer would make the node keep itself alive.
  poem->runAction(RepeatForever::create(
      Sequence::create({DelayTime::create(4.f), CallFunc::create([p = poem.get()] { p->startReveal(4); })})));
  panel->addChild(poem);
  scene.addChild(panel);

  auto vertical = RichText::createVertical("一字一行", "", 30, Color3B{255, 252, 222});
  vertical->setPosition(330, 900);
  scene.addChild(vertical);
}

// Drawing: lines, outline and solid rectangles, polygon, points, segment,
// splines and Bezier curves.
void addDrawing(Scene& scene) {
  auto d = DrawNode::create(3);
  // The shapes below use the node's own coordinates: a corner at (170, 0) lands at (550, 760) in
  // the scene.
  d->setPosition(380, 760);
  d->drawRect({0, 0}, {150, 90}, Color4B{255, 252, 222, 255});
  d->drawSolidRect({170, 0}, {320, 90}, Color4B{175, 54, 52, 255});
  d->drawPolygon({{20, 120}, {80, 200}, {140, 120}}, Color4B{0, 135, 133, 255}, 2, Color4B{255, 255, 255, 255});
  d->drawPoints({{180, 130}, {200, 150}, {220, 170}}, 8, Color4B{255, 220, 120, 255});
  d->drawSegment({250, 130}, {310, 200}, 8, Color4B{0, 114, 102, 255});
  d->drawCatmullRom({{0, 215}, {80, 245}, {160, 215}, {240, 245}, {320, 215}}, 60, Color4B{255, 252, 222, 255});
  d->drawCubicBezier({0, 230}, {100, 270}, {220, 190}, {320, 230}, 40, Color4B{250, 170, 110, 255});
  scene.addChild(d);
  scene.addChild(caption("绘制 draw node", {380, 1050}));
}

// A vertical scroll view with clipping, opened at 30 %.
void addScrollView(Scene& scene) {
  scene.addChild(caption("滚动 scroll view", {20, 760}));
  auto sv = ScrollView::create();
  sv->setContentSize({300, 300});
  // The inner area is three times as high as the view, which leaves 600 units to scroll.
  sv->setInnerContainerSize({300, 900});
  sv->setClippingEnabled(true);
  sv->setScrollBarEnabled(false);
  sv->setPosition(20, 440);
  for (int i = 0; i < 9; ++i) {
    // The colour changes with each row and has to stay within a byte. The last row, i = 8, has red
    // 224 and blue 60; with i = 10 red would be 260 and wrap around.
    auto row = LayerColor::create(
        Color4B{static_cast<std::uint8_t>(80 + i * 18), 60, static_cast<std::uint8_t>(140 - i * 10), 255}, 300, 96);
    // y grows upwards, so the first row is placed at 800 and the ninth at 0. Rows 96 high at steps
    // of 100 leave a gap of 4.
    row->setPosition(0, static_cast<float>(900 - (i + 1) * 100));
    auto label = RichText::createPlain("第" + std::to_string(i + 1) + "行", "", 26, Color3B{255, 252, 222});
    label->setPosition(150, 48);
    row->addChild(label);
    sv->addChildToInner(row);
  }
  sv->jumpToPercentVertical(30);
  scene.addChild(sv);
}

// A horizontal table view: cells built on demand.
void addTableView(Scene& scene, const std::string& art) {
  scene.addChild(caption("表格 table view", {360, 640}));
  TableViewSource src;
  src.numberOfCells = [](TableView*) { return 12L; };
  src.cellSize = [](TableView*, long) { return Size(80, 100); };
  // The folder is captured by copy because cells are requested while the table scrolls, long after
  // the caller's string is gone.
  src.cellAtIndex = [art](TableView* t, long idx) {
    // A reused cell already has its box and label, so they are created only for a new cell. The
    // number is set in both cases, as a reused cell still carries that of its former row.
    auto cell = t->dequeueCell();
    if (!cell) {
      cell = TableViewCell::create();
      if (auto box = Scale9Sprite::create(art + "frame.png")) {
        box->setPreferredSize({72, 92});
        box->setPosition(40, 50);
        box->setName("box");
        cell->addChild(box);
      }
      auto n = RichText::createPlain("", "", 30, Color3B{104, 64, 42});
      n->setPosition(40, 50);
      n->setName("n");
      cell->addChild(n);
    }
    if (auto* n = dynamic_cast<RichText*>(cell->getChildByName("n"))) n->setPlainText(std::to_string(idx));
    return cell;
  };
  auto table = TableView::create(src, Size(320, 100));
  table->setDirection(ScrollView::Direction::HORIZONTAL);
  table->setClippingEnabled(true);
  table->setPosition(360, 520);
  scene.addChild(table);
  // Loaded once direction and clipping are set. Twelve cells of width 80 make 960 units, of which
  // the 320-wide view shows four at a time.
  table->reloadData();
}

// Effects: a card that flips between two faces, a figure that jumps.
void addEffects(Scene& scene, const std::string& art) {
  scene.addChild(caption("效果 flip, jump, particles", {20, 400}));
  auto card = Node::create();
  card->setPosition(100, 280);
  auto faceA = LayerColor::create(Color4B{175, 54, 52, 255}, 100, 140);
  // With the anchor in use and set to the middle, both faces are centred on the card's origin and
  // cover each other exactly.
  faceA->setIgnoreAnchorPointForPosition(false);
  faceA->setAnchorPoint(Vec2(0.5f, 0.5f));
  auto faceB = LayerColor::create(Color4B{0, 135, 133, 255}, 100, 140);
  faceB->setIgnoreAnchorPointForPosition(false);
  faceB->setAnchorPoint(Vec2(0.5f, 0.5f));
  faceB->setVisible(false);
  card->addChild(faceA);
  card->addChild(faceB);
  // The outgoing face turns for half a second and is then hidden; the incoming one waits that long
  // before it appears and turns back to rest. The whole flip takes 1 second, less than the
  // 1.5-second pause before the next, so two flips do not overlap.
  auto flip = [](Node* out, Node* in) {
    out->runAction(Sequence::create({OrbitCamera::create(0.5f, 1, 0, 0, 45, 90, 0), Hide::create()}));
    in->runAction(
        Sequence::create({DelayTime::create(0.5f), Show::create(), OrbitCamera::create(0.5f, 1, 0, 45, -45, 90, 0)}));
  };
  // One round flips there and back, so each repeat starts with faceA showing. The plain pointers
  // stay valid because the card that runs the action also owns both faces.
  card->runAction(RepeatForever::create(Sequence::create(
      {DelayTime::create(1.5f), CallFunc::create([a = faceA.get(), b = faceB.get(), flip] { flip(a, b); }),
       DelayTime::create(1.5f), CallFunc::create([a = faceA.get(), b = faceB.get(), flip] { flip(b, a); })})));
  scene.addChild(card);

  auto hopper = Scale9Sprite::create(art + "btn_normal.png");
  if (hopper) {
    hopper->setPosition(260, 220);
    // The two jumps cancel out, +80 and then -80, so the box is back at its start every 1.6
    // seconds and does not drift.
    hopper->runAction(RepeatForever::create(
        Sequence::create({JumpBy::create(0.8f, Vec2(80, 0), 60, 2), JumpBy::create(0.8f, Vec2(-80, 0), 60, 2)})));
    scene.addChild(hopper);
  }

  // Starts from the fallback settings and changes some of them; the rest keep their fallback
  // values.
  ParticleConfig sparks = ParticleSystem::fallbackConfig();
  sparks.duration = -1;
  sparks.maxParticles = 120;
  // 60 particles a second, each living about 2 seconds, come to roughly 120 at once, which is the
  // limit set above. Raising the rate or the life calls for a higher limit too.
  sparks.emissionRate = 60;
  sparks.life = 2;
  sparks.gravityY = -40;
  sparks.speed = 120;
  sparks.angleVar = 30;
  sparks.startColor = {1, 0.85f, 0.4f, 1};
  // The end alpha of 0 makes the sparks fade out instead of vanishing abruptly.
  sparks.endColor = {1, 0.3f, 0.2f, 0};
  sparks.startSize = 20;
  auto ps = ParticleSystem::createWithConfig(sparks);
  ps->setPosition(520, 160);
  scene.addChild(ps);
}

}  // namespace

// The art has to exist before any section loads it, so makeArt runs first. The full-size
// background is the first child, which puts it behind the sections added after it.
ScenePtr createGalleryScene() {
  const std::string art = makeArt();
  auto scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B{46, 38, 52, 255}, 720, 1280));
  addTitle(*scene);
  addButtons(*scene, art);
  addFramedPanel(*scene, art);
  addDrawing(*scene);
  addScrollView(*scene);
  addTableView(*scene, art);
  addEffects(*scene, art);
  return scene;
}

}  // namespace engine::ui
