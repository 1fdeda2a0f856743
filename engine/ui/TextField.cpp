/*
 * Holds the entered text as UTF-8 and shows it through a child label, as plain text, as stars or
 * as a grey placeholder when empty. Changes to the text or its look end in refresh(), which
 * creates the label on first use and updates it later. The focus is one pointer shared by all
 * fields, so at most one is attached at a time.
 */
#include "engine/ui/TextField.h"

#include <SDL.h>

#include "engine/text/Utf8.h"
#include "engine/ui/RichText.h"

namespace engine::ui {
namespace {
TextField*& focusRef() {
  static TextField* f = nullptr;
  return f;
}
}  // namespace

TextField* TextField::focused() { return focusRef(); }

TextField::TextField() : size_(24) { setTouchEnabled(true); }

TextField::~TextField() {
  // The focus is a raw pointer and must not outlive the field.
  if (focusRef() == this) focusRef() = nullptr;
}

std::shared_ptr<TextField> TextField::create(const std::string& placeholder, const std::string& font, float size) {
  auto t = std::make_shared<TextField>();
  t->font_ = font;
  t->size_ = size;
  t->placeholder_ = placeholder;
  t->refresh();
  return t;
}

void TextField::setString(const std::string& text) {
  text_ = utf8::sanitize(text);
  // The limit counts in units of utf8::length, not bytes, and 0 means no limit.
  if (maxLength_ && utf8::length(text_) > maxLength_) text_ = utf8::cut(text_, maxLength_);
  refresh();
}

void TextField::setPlaceHolder(const std::string& text) {
  placeholder_ = text;
  refresh();
}

void TextField::setPasswordEnabled(bool on) {
  password_ = on;
  refresh();
}

void TextField::setTextColor(const Color3B& c) {
  color_ = c;
  refresh();
}

void TextField::refresh() {
  std::string shown;
  Color3B color = color_;
  if (text_.empty()) {
    shown = placeholder_;
    color = Color3B{128, 128, 128};
  } else if (password_) {
    for (std::size_t i = 0, n = utf8::length(text_); i < n; ++i) shown += "*";
  } else {
    shown = text_;
  }
  if (!label_) {
    label_ = RichText::createPlain(shown, font_, size_, color);
    label_->setAnchorPoint(Vec2(0, 0.5f));
    addChild(label_);
  } else {
    RichText::Style st = label_->getStyle();
    st.color = color;
    st.font = font_;
    st.fontSize = size_;
    label_->setStyle(st);
    label_->setPlainText(shown);
  }
  Size s = getContentSize();
  // A field without a size takes the label's, at least 1 wide and one font size high. That size
  // then stays, so longer text does not widen the field later.
  if (s.width <= 0 || s.height <= 0) {
    s = Size(std::max(label_->getContentSize().width, 1.f), std::max(label_->getContentSize().height, size_));
    Widget::setContentSize(s);
  }
  label_->setPosition(0, s.height / 2);
}

void TextField::attachWithIME() {
  if (focusRef() == this) return;
  // The old field lets go first, since detachWithIME does nothing once the pointer has moved on.
  if (focusRef()) focusRef()->detachWithIME();
  focusRef() = this;
  // Without SDL video the focus and the callback still work.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
  if (callback_) callback_(this, EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
  if (focusRef() != this) return;
  focusRef() = nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  if (callback_) callback_(this, EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& text) {
  std::string add = utf8::sanitize(text);
  if (maxLength_) {
    std::size_t have = utf8::length(text_);
    if (have >= maxLength_) return;
    // Fills just the room left: with a limit of 10 and 8 present, five new characters become two.
    add = utf8::cut(add, maxLength_ - have);
  }
  text_ += add;
  refresh();
  if (callback_) callback_(this, EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
  if (text_.empty()) return;
  // Cutting through utf8 helpers avoids leaving half of a multi-byte sequence, as dropping one
  // byte could.
  text_ = utf8::cut(text_, utf8::length(text_) - 1);
  refresh();
  if (callback_) callback_(this, EventType::DELETE_BACKWARD);
}

bool TextField::onTouchBegan(Touch* touch, Event* event) {
  bool hit = Widget::onTouchBegan(touch, event);
  // A touch the widget does not claim makes an attached field give up the focus.
  if (hit)
    attachWithIME();
  else if (isAttached())
    detachWithIME();
  return hit;
}

}  // namespace engine::ui
