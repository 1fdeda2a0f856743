#pragma once
// The privacy statement: its paragraphs in reading order, one label each.

#include <string>
#include <vector>

class mPrivacyText {
 public:
  static constexpr float kSize = 30;
  static constexpr float kParagraphGap = 10;
  // The share of the panel's width a paragraph wraps at.
  static constexpr float kWrapShare = 0.9f;

  static const std::vector<std::string>& paragraphs();
};
