#pragma once
// The credits "关于我们": the sections of mCredits, line by line, 35 apart, in
// the reading frame. The title carries an invisible button of its own size:
// a tap on it asks the publisher SDK to forget the account stored on the
// device and shows "执行账号删除功能", at every tap, with nothing else changed.

#include <memory>

#include "app/views/layers/uiReadingPanel.h"

class uiAbout : public uiReadingPanel {
 public:
  static constexpr const char* kName = "uiAbout";
  static constexpr const char* kTitle = "关于我们";
  static constexpr const char* kAccountRemovedToast = "执行账号删除功能";

  uiAbout() : uiReadingPanel(kName) {}
  static std::shared_ptr<uiAbout> create();

  engine::Node* titleButton() const { return titleButton_; }

 protected:
  std::string titleText() const override { return kTitle; }
  std::vector<std::shared_ptr<engine::Label>> makeLines(float panelWidth) const override;
  float lineGap() const override;
  void afterBuild() override;

 private:
  engine::Node* titleButton_ = nullptr;
};
