#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class RichText;

// A one-line text input. A tap attaches it to the keyboard (one field at a
// time); typed text arrives through insertText and deleteBackward, which the
// frame loop feeds from the platform's text input. Shows the placeholder while
// empty; a maximum length counts characters; password mode shows dots.
class TextField : public Widget {
 public:
  enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
  using Callback = std::function<void(TextField* sender, EventType type)>;

  TextField();
  ~TextField() override;
  static std::shared_ptr<TextField> create(const std::string& placeholder, const std::string& font, float size);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setPlaceHolder(const std::string& text);
  void setMaxLength(std::size_t n) { maxLength_ = n; }
  void setPasswordEnabled(bool on);
  void setTextColor(const Color3B& c);
  void addEventListener(Callback cb) { callback_ = std::move(cb); }

  void attachWithIME();
  void detachWithIME();
  bool isAttached() const { return focused() == this; }
  static TextField* focused();

  void insertText(const std::string& text);
  void deleteBackward();

  bool onTouchBegan(Touch* touch, Event* event) override;

 protected:
  void refresh();
  std::string text_, placeholder_, font_;
  float size_;
  Color3B color_ = Color3B::BLACK;
  std::size_t maxLength_ = 0;
  bool password_ = false;
  std::shared_ptr<RichText> label_;
  Callback callback_;
};

}  // namespace engine::ui
