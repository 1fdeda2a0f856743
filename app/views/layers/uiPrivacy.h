#pragma once
// The privacy statement "隐私政策": one white paragraph a label, wrapped at
// 90 % of the panel's width, 10 apart, in the reading frame.

#include <memory>

#include "app/views/layers/uiReadingPanel.h"

class uiPrivacy : public uiReadingPanel {
 public:
  static constexpr const char* kName = "uiPrivacy";
  static constexpr const char* kTitle = "隐私政策";

  uiPrivacy() : uiReadingPanel(kName) {}
  static std::shared_ptr<uiPrivacy> create();

 protected:
  std::string titleText() const override { return kTitle; }
  std::vector<std::shared_ptr<engine::Label>> makeLines(float panelWidth) const override;
  float lineGap() const override;
};
