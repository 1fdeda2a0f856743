#pragma once
// The credits: eleven sections, each a heading, the credited group (empty for
// the theme song) and the credited persons. Read top down, a section is an
// empty line of heading size, the heading, the group line and one line a
// person.

#include <string>
#include <vector>

class mCredits {
 public:
  static constexpr float kHeadingSize = 40;
  static constexpr float kPersonSize = 30;
  static constexpr float kLineGap = 35;

  struct Section {
    std::string heading;
    std::string group;
    std::vector<std::string> persons;
  };
  struct Line {
    std::string text;  // empty for the blank line above a heading, or no group
    float size;
  };

  static const std::vector<Section>& sections();
  // Every line of the column, top down.
  static std::vector<Line> lines();
};
