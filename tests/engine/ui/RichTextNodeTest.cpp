/*
 * Checks rich text layout, vertical labels, timed reveal, bitmap-font labels and typed input.
 * Results are mostly read back through getters, and the bitmap label is also sampled as a drawn
 * pixel. A node joins scene_ before draw, tick or tap is expected to reach it, and font files are
 * written to tmp_ before the label that loads them is created.
 */
#include <gtest/gtest.h>

#include "engine/fixtures/RenderFixture.h"
#include "engine/text/GlyphCache.h"
#include "engine/ui/BitmapLabel.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextField.h"

using namespace engine;
using namespace engine::ui;

namespace {
class RichTextNode : public RenderTest {};
}  // namespace

TEST_F(RichTextNode, RunsWrapAndCarryTheirColours) {
  RichText::Style st;
  st.fontSize = 30;
  st.color = Color3B{0x68, 0x40, 0x2a};
  st.wrapWidth = 200;
  st.lineSpacing = 5;
  auto r = RichText::create(
      "<div fontcolor=#68402a>收集进度:</div><div fontcolor=#008785>7</div>/11 和更多的文字在这里", st);
  ASSERT_GE(r->getLayout().glyphs.size(), 10u);
  // The first div fills glyphs 0 to 4, so glyph 5 is the 7 of the second div and glyph 6 is the
  // slash after it.
  EXPECT_EQ(r->getLayout().glyphs[5].color, (richtext::Rgb{0x00, 0x87, 0x85}));
  EXPECT_EQ(r->getLayout().glyphs[6].color, (richtext::Rgb{0x68, 0x40, 0x2a}));  // outside a div: the label's colour
  EXPECT_GT(r->getLayout().lineHeights.size(), 1u);
  EXPECT_LE(r->getContentSize().width, 200);
  r->setPosition(360, 640);
  scene_->addChild(r);
  draw();  // draws without trouble
  GlyphCache::getInstance()->clear();
  draw();  // and again once the glyph images were dropped
  // The first character takes three bytes in UTF-8; the markup is not part of the string.
  EXPECT_EQ(r->getString().substr(0, 3), "收");
}

TEST_F(RichTextNode, VerticalLabelStandsOneCharacterPerLine) {
  auto v = RichText::createVertical("正在刷新排行榜", "", 40, Color3B::BLACK);
  const auto& l = v->getLayout();
  ASSERT_EQ(l.glyphs.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(l.glyphs[i].line, static_cast<int>(i));
  EXPECT_GT(v->getContentSize().height, 6 * 40);
}

TEST_F(RichTextNode, RevealShowsCharactersInTurnWithAFadeAndCanRestart) {
  auto r = RichText::create("一二三四五六七八九十", {});
  scene_->addChild(r);
  r->startReveal(10, 0.2f);
  EXPECT_FLOAT_EQ(r->glyphAlpha(0), 0.f);
  tick(0.1f);
  EXPECT_FLOAT_EQ(r->glyphAlpha(0), 0.5f);  // halfway through its 0.2 s fade
  EXPECT_FLOAT_EQ(r->glyphAlpha(1), 0.f);
  // At 10 characters a second glyph i starts at i / 10 s. The clock now stands at 0.6 s: glyph 3
  // finished fading at 0.5 s, while glyph 7 waits until 0.7 s.
  tick(0.5f);
  EXPECT_FLOAT_EQ(r->glyphAlpha(3), 1.f);
  EXPECT_FLOAT_EQ(r->glyphAlpha(7), 0.f);
  r->stopReveal();
  EXPECT_FLOAT_EQ(r->glyphAlpha(9), 1.f);
  r->startReveal(10);
  EXPECT_FLOAT_EQ(r->glyphAlpha(0), 0.f);
  // The last glyph starts at 0.9 s, so the default fade must fit in the remaining 0.6 s.
  tick(0.5f, 3);
  EXPECT_FALSE(r->isRevealing());  // done after 1 s + the last fade
}

TEST_F(RichTextNode, BitmapLabelDrawsFromItsFontAndFallsBackWhenBroken) {
  writePng("fonts/myFont.png", 64, 32, {255, 255, 255, 255});
  tmp_.write("fonts/myFont.fnt",
             "info face=\"myFont\" size=32\ncommon lineHeight=32 base=26 scaleW=64 scaleH=32 pages=1\n"
             "page id=0 file=\"myFont.png\"\nchars count=2\n"
             "char id=49 x=0 y=0 width=20 height=30 xoffset=0 yoffset=2 xadvance=22 page=0\n"
             "char id=50 x=20 y=0 width=20 height=30 xoffset=0 yoffset=2 xadvance=22 page=0\n");
  auto l = BitmapLabel::create("12x1", tmp_.file("fonts/myFont.fnt"));
  EXPECT_FALSE(l->isFallback());
  // Three known characters and one unknown with a space's advance (half the size).
  EXPECT_FLOAT_EQ(l->getContentSize().width, 22 * 3 + 16);
  l->setPosition(200, 200);
  scene_->addChild(l);
  draw();
  // Centred on x 200, the 82-wide label starts at 159 and its second character covers 181 to 201.
  EXPECT_TRUE(near(at(190, 200), {255, 255, 255, 255}));

  tmp_.write("fonts/bad.fnt", "this is not a font");
  auto bad = BitmapLabel::create("12", tmp_.file("fonts/bad.fnt"));
  EXPECT_TRUE(bad->isFallback());
  EXPECT_GT(bad->getContentSize().width, 0);
  EXPECT_TRUE(logMentions("BitmapFont"));
  auto missing = BitmapLabel::create("12", "fonts/none.fnt");
  EXPECT_TRUE(missing->isFallback());
}

TEST_F(RichTextNode, TextFieldTypesByCharacterUpToItsLimit) {
  auto f = TextField::create("名字", "", 24);
  f->setMaxLength(3);
  f->setPosition(300, 300);
  scene_->addChild(f);
  tap({300, 300});
  EXPECT_TRUE(f->isAttached());
  f->insertText("小主");
  // Only one more character fits: the limit counts characters, not bytes, and the text is cut
  // instead of being refused whole.
  f->insertText("你好");
  EXPECT_EQ(f->getString(), "小主你");
  // Removes a whole three-byte character, which also makes room for the next insert.
  f->deleteBackward();
  EXPECT_EQ(f->getString(), "小主");
  f->insertText("\xE5\xA5");  // a broken sequence becomes one replacement character
  EXPECT_EQ(f->getString(), "小主\xEF\xBF\xBD");
  auto e = EditBox::create({200, 50}, "");
  EXPECT_EQ(e->getContentSize(), Size(200, 50));
  scene_->addChild(e);
  e->attachWithIME();
  EXPECT_FALSE(f->isAttached());
}
