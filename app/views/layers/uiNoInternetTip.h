#pragma once
// The no-network notice: a modal card saying, in the caller's words, that an
// action needs the network. A full-screen button under it closes it on any
// tap outside the card; the card itself takes its taps; "我知道了" closes it.
// The text may carry rich-text markup; plain text is black.
//
// Made by the network check (uifunc::checkInternetConn), which adds it at the
// centre of the running scene; it builds itself when it has entered. Entered
// by name as a screen of its own ({"text": ...}), closing it goes to the main
// scene.

#include <memory>
#include <string>

#include "app/QVView.h"

class uiNoInternetTip : public QVView {
 public:
  static constexpr const char* kName = "uiNoInternetTip";

  static std::shared_ptr<uiNoInternetTip> create(const std::string& text);
  // The rich-text content of a caller's text.
  static std::string markup(const std::string& text);

  void setupUiOnEnterDidFinish() override;
  void onQuit();

  const std::string& text() const { return text_; }
  engine::Node* card() const { return card_; }
  engine::Node* layout() const { return layout_; }
  engine::Node* label() const { return label_; }

 protected:
  void afterCreate() override;

 private:
  std::string text_;
  bool built_ = false;
  engine::Node* card_ = nullptr;
  engine::Node* layout_ = nullptr;
  engine::Node* label_ = nullptr;
};
