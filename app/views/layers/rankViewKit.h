#pragma once
// Small node makers the leaderboard and achievement-record screens share:
// plain-text labels in the game's colours, vertical columns, text buttons,
// the back button and the screens' titles.

#include <functional>
#include <memory>
#include <string>

#include "app/configs/kvq.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ui/TableView.h"

namespace rankViewKit {

inline constexpr unsigned kBrown = 0x68402A;
inline constexpr unsigned kRed = 0xAF3634;
inline constexpr unsigned kCream = 0xFFFCDE;
inline constexpr unsigned kBlack = 0x000000;

// A plain-text label (markup is shown as it stands); an outline in cream.
std::shared_ptr<engine::Label> label(const std::string& text, float size, unsigned color, int outline = 0,
                                     const char* font = nullptr);
// One character per line.
std::shared_ptr<engine::Label> column(const std::string& text, float size, unsigned color, int outline = 0);
// A label that takes taps through an invisible button of its size, named.
engine::Node::Ptr textButton(const std::string& name, const std::string& text, float size, int outline,
                             std::function<void()> onTap);
// The back button, image "fanhui", named "btnBack".
engine::Node::Ptr backButton(std::function<void()> onTap);
// A vertical table of cells of one height, cell 0 at the top, loaded.
std::shared_ptr<engine::ui::TableView> verticalList(
    const std::string& name, engine::Size size, float cellHeight, std::function<long()> count,
    std::function<engine::ui::TableViewCellPtr(engine::ui::TableView*, long)> cellAt,
    std::function<void(long)> touched = {});
// A board's title: the gold roof "rank/paihangbang" (named bannerName) with
// its top at `top` in parent, and the text (named "lblTitle", brown outlined
// in cream, whole) hanging just under the roof's eaves, so the roof never
// hides it. The text is `size` high at most and shrinks to fit the roof.
void addTitleUnderBanner(engine::Node* parent, engine::Vec2 top, const std::string& text, float size,
                         const char* bannerName = "sprTitle", const char* font = kvq::FONT_YUES);
// addTitleUnderBanner at the top centre of parent, 20 points down.
void addBoardTitle(engine::Node* parent, const std::string& text, float size);

}  // namespace rankViewKit
