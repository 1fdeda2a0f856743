#include "support/ScreenCheck.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/draw/ClippingNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/BitmapLabel.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"

namespace screencheck {

namespace {

// What a box may stray by before it counts (rounding, a glyph's side bearing).
constexpr float kSlack = 2.f;
// The least drawn opacity that counts as drawn.
constexpr float kDrawn = 0.1f;
// A picture covers a text when it lies over this share of the text's box.
constexpr float kCoverShare = 0.1f;
// A panel is at least this many times the text's box.
constexpr float kPanelScale = 2.f;
// A picture thinner than this share of a text's width or height is a rod the
// text hangs across, not its panel.
constexpr float kRodShare = 0.8f;
// A backdrop covers nearly all the screen, this opaque and this dark.
constexpr float kBackdropShare = 0.9f;
constexpr float kBackdropAlpha = 0.8f;
constexpr float kBackdropDarkness = 0.6f;

// The name the labelled square gives its caption (the views' kit).
constexpr const char* kMissingCaption = "__missing_image";

Box worldBox(const engine::Node& node) {
  const auto& size = node.getContentSize();
  const engine::Vec2 corners[] = {node.convertToWorldSpace({0, 0}), node.convertToWorldSpace({size.width, 0}),
                                  node.convertToWorldSpace({0, size.height}),
                                  node.convertToWorldSpace({size.width, size.height})};
  Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const auto& c : corners) {
    b.x0 = std::min(b.x0, c.x);
    b.y0 = std::min(b.y0, c.y);
    b.x1 = std::max(b.x1, c.x);
    b.y1 = std::max(b.y1, c.y);
  }
  return b;
}

Box intersect(const Box& a, const Box& b) {
  Box r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  if (r.x1 < r.x0) r.x1 = r.x0;
  if (r.y1 < r.y0) r.y1 = r.y0;
  return r;
}

bool inside(const Box& inner, const Box& outer, float slack = kSlack) {
  return inner.x0 >= outer.x0 - slack && inner.y0 >= outer.y0 - slack && inner.x1 <= outer.x1 + slack &&
         inner.y1 <= outer.y1 + slack;
}

bool containsPoint(const Box& b, float x, float y) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; }

bool blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

const std::string* textOf(const engine::Node& node, std::string& holder) {
  if (const auto* label = dynamic_cast<const engine::Label*>(&node)) return &label->getString();
  if (const auto* rich = dynamic_cast<const engine::ui::RichText*>(&node)) return &(holder = rich->getString());
  if (const auto* bitmap = dynamic_cast<const engine::ui::BitmapLabel*>(&node)) return &(holder = bitmap->getString());
  return nullptr;
}

const engine::Node* missingCaption(const engine::Node& node) {
  if (!dynamic_cast<const engine::LayerColor*>(&node)) return nullptr;
  for (const auto& child : node.getChildren())
    if (child->getName() == kMissingCaption) return child.get();
  return nullptr;
}

bool clips(const engine::Node& node) {
  if (const auto* scroll = dynamic_cast<const engine::ui::ScrollView*>(&node)) return scroll->isClippingEnabled();
  if (const auto* clip = dynamic_cast<const engine::ClippingNode*>(&node)) return clip->isClippingEnabled();
  return false;
}

std::string nameOf(const engine::Node& node) {
  if (!node.getName().empty()) return node.getName();
  std::string name = "#";
  name += std::to_string(node.getTag());
  return name;
}

struct Walker {
  const Options& options;
  std::vector<Drawn> out;

  bool scrolled = false;  // below a scroll view: the screen's edges cut it as a list's would

  void add(const engine::Node& node, Drawn::Kind kind, const Box& box, const Box& clip, const std::string& path,
           bool inFocus, std::string text = {}) {
    if (box.width() <= 0 || box.height() <= 0) return;
    // Wholly off the screen or cut by a clip: not seen, or seen as a list shows it.
    if (intersect(box, options.screen).area() <= 0) return;
    if (!inside(box, clip, 1.f)) return;
    const float alpha = node.getDisplayedOpacity() / 255.f;
    if (alpha < kDrawn) return;
    Drawn d;
    d.kind = kind;
    d.box = box;
    d.path = path;
    d.text = std::move(text);
    d.inFocus = inFocus;
    d.scrolled = scrolled;
    d.alpha = alpha;
    const auto& c = node.getColor();
    d.darkness = 1.f - (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.f;
    d.node = &node;
    out.push_back(std::move(d));
  }

  void self(engine::Node& node, const Box& clip, const std::string& path, bool inFocus) {
    std::string holder;
    if (const engine::Node* caption = missingCaption(node)) {
      std::string name;
      if (const std::string* t = textOf(*caption, name)) name = *t;
      add(node, Drawn::Kind::MissingPicture, worldBox(node), clip, path, inFocus, name);
    } else if (const std::string* text = textOf(node, holder)) {
      if (!blank(*text)) add(node, Drawn::Kind::Text, worldBox(node), clip, path, inFocus, *text);
    } else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
      if (sprite->getTexture()) add(node, Drawn::Kind::Picture, worldBox(node), clip, path, inFocus);
    } else if (const auto* nine = dynamic_cast<const engine::ui::Scale9Sprite*>(&node)) {
      if (nine->getTexture()) add(node, Drawn::Kind::Picture, worldBox(node), clip, path, inFocus);
    } else if (dynamic_cast<const engine::LayerColor*>(&node)) {
      add(node, Drawn::Kind::Fill, worldBox(node), clip, path, inFocus);
    }
  }

  void walk(engine::Node& node, Box clip, const std::string& path, bool inFocus) {
    if (!node.isVisible()) return;
    if (dynamic_cast<engine::ParticleSystem*>(&node)) return;
    inFocus = inFocus || &node == options.focus;
    std::string holder;
    // A text draws its own pieces; a labelled square its caption.
    if (textOf(node, holder) || missingCaption(node)) {
      self(node, clip, path, inFocus);
      return;
    }
    if (clips(node)) clip = intersect(clip, worldBox(node));
    const bool wasScrolled = scrolled;
    scrolled = scrolled || dynamic_cast<engine::ui::ScrollView*>(&node) != nullptr;
    node.sortAllChildren();
    const auto& children = node.getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
      walk(*children[i], clip, path + "/" + nameOf(*children[i]), inFocus);
    self(node, clip, path, inFocus);
    for (; i < children.size(); ++i) walk(*children[i], clip, path + "/" + nameOf(*children[i]), inFocus);
    scrolled = wasScrolled;
  }
};

// How opaque a picture is at a world point, read from its texture's pixels
// (a frame's open middle is clear); 1 where it cannot tell.
float opacityAt(const Drawn& d, float x, float y) {
  if (d.kind != Drawn::Kind::Picture || !d.node) return d.alpha;
  engine::TexturePtr texture;
  engine::Rect rect;
  bool rotated = false;
  const engine::ui::Scale9Sprite* nine = nullptr;
  if (const auto* sprite = dynamic_cast<const engine::Sprite*>(d.node)) {
    texture = sprite->getTexture();
    rect = sprite->getTextureRect();
    rotated = sprite->isTextureRectRotated();
  } else if ((nine = dynamic_cast<const engine::ui::Scale9Sprite*>(d.node))) {
    texture = nine->getTexture();
    rect = nine->getTextureRect();
  }
  SDL_Surface* surface = texture ? texture->getSurface() : nullptr;
  const engine::Size cs = d.node->getContentSize();
  if (!surface || rotated || cs.width <= 0 || cs.height <= 0 || rect.size.width <= 0 || rect.size.height <= 0)
    return d.alpha;
  const engine::Vec2 local = d.node->convertToNodeSpace({x, y});
  const float fromTop = cs.height - local.y;
  float u = local.x / cs.width * rect.size.width, v = fromTop / cs.height * rect.size.height;
  if (nine && nine->isScale9Enabled()) {
    // The corners keep their size; the middle stretches its centre.
    const engine::Rect caps = nine->getCapInsets();
    const float left = caps.size.width > 0 ? caps.origin.x : rect.size.width / 2;
    const float top = caps.size.height > 0 ? caps.origin.y : rect.size.height / 2;
    const float right = caps.size.width > 0 ? rect.size.width - caps.origin.x - caps.size.width : rect.size.width / 2;
    const float bottom =
        caps.size.height > 0 ? rect.size.height - caps.origin.y - caps.size.height : rect.size.height / 2;
    u = local.x < left               ? local.x
        : local.x > cs.width - right ? rect.size.width - (cs.width - local.x)
                                     : left + std::max(0.f, rect.size.width - left - right) / 2;
    v = fromTop < top                  ? fromTop
        : fromTop > cs.height - bottom ? rect.size.height - (cs.height - fromTop)
                                       : top + std::max(0.f, rect.size.height - top - bottom) / 2;
  }
  const int px = std::clamp(static_cast<int>(rect.origin.x + u), 0, surface->w - 1);
  const int py = std::clamp(static_cast<int>(rect.origin.y + v), 0, surface->h - 1);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return d.alpha;
  const int bpp = surface->format->BytesPerPixel;
  const auto* at = static_cast<const std::uint8_t*>(surface->pixels) + py * surface->pitch + px * bpp;
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, at, std::min(bpp, 4));
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  std::uint8_t r, g, b, a;
  SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
  return d.alpha * a / 255.f;
}

bool isGround(const Drawn& d) { return d.kind == Drawn::Kind::Picture || d.kind == Drawn::Kind::Fill; }

std::string at(const Box& b) {
  std::ostringstream s;
  s << "(" << std::lround(b.x0) << "," << std::lround(b.y0) << " " << std::lround(b.width()) << "x"
    << std::lround(b.height()) << ")";
  return s.str();
}

// The last ground drawn before item i under the text's centre, big enough
// to be what the text stands on; only the focus's own when asked.
const Drawn* groundOf(const std::vector<Drawn>& drawn, std::size_t i, const Options& options, bool ownOnly) {
  const Drawn& t = drawn[i];
  const float cx = (t.box.x0 + t.box.x1) / 2, cy = (t.box.y0 + t.box.y1) / 2;
  for (std::size_t j = i; j-- > 0;) {
    const Drawn& g = drawn[j];
    if (!isGround(g) || (ownOnly && !g.inFocus)) continue;
    if (g.box.area() < kPanelScale * t.box.area() || !containsPoint(g.box, cx, cy)) continue;
    // A rod or a rule the text hangs across (far thinner than the text) is
    // not what the text stands on.
    if (g.box.width() < kRodShare * t.box.width() || g.box.height() < kRodShare * t.box.height()) continue;
    if (opacityAt(g, cx, cy) < kBackdropAlpha) continue;  // clear there: what lies under it shows
    // The screen's own ground holds everything; a dialog's may be screen-wide.
    if (!ownOnly && g.box.area() >= kBackdropShare * options.screen.area()) continue;
    return &g;
  }
  return nullptr;
}

// A screen-wide picture drawn later is a layer laid over the screen (a
// guide, another dialog), not an ornament over one text.
bool isLayer(const Drawn& d, const Options& options) {
  return intersect(d.box, options.screen).area() >= kBackdropShare * options.screen.area();
}

bool isBackdrop(const Drawn& d, const Options& options) {
  return d.kind == Drawn::Kind::Fill &&
         intersect(d.box, options.screen).area() >= kBackdropShare * options.screen.area() &&
         d.alpha >= kBackdropAlpha && d.darkness >= kBackdropDarkness;
}

}  // namespace

std::vector<Drawn> collect(engine::Node& root, const Options& options) {
  Walker walker{options, {}};
  const Box everywhere{-1e9f, -1e9f, 1e9f, 1e9f};
  walker.walk(root, everywhere, nameOf(root), options.focus == nullptr);
  return std::move(walker.out);
}

std::vector<Finding> check(const std::vector<Drawn>& drawn, const Options& options) {
  std::vector<Finding> findings;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& t = drawn[i];
    if (!t.inFocus) continue;
    if (t.kind == Drawn::Kind::MissingPicture) {
      findings.push_back({"missing-picture", t.text, t.path + " " + at(t.box)});
      continue;
    }
    if (t.kind != Drawn::Kind::Text) continue;

    if (!t.scrolled && !inside(t.box, options.screen))
      findings.push_back({"off-screen", t.text, t.path + " " + at(t.box)});

    if (const Drawn* ground = groundOf(drawn, i, options, options.dialog); ground && !inside(t.box, ground->box))
      findings.push_back(
          {"off-panel", t.text, t.path + " " + at(t.box) + " on " + ground->path + " " + at(ground->box)});

    bool covered = false;
    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
      const Drawn& o = drawn[j];
      const Box common = intersect(t.box, o.box);
      if (common.area() <= 0) continue;
      if (o.kind == Drawn::Kind::Text && o.inFocus) {
        // A shadow or outline copy of the same words sits right under them.
        if (o.text == t.text && std::abs(o.box.x0 - t.box.x0) <= 4 && std::abs(o.box.y0 - t.box.y0) <= 4) continue;
        if (common.width() > 2 * kSlack &&
            common.height() > std::max(kSlack, 0.25f * std::min(t.box.height(), o.box.height())))
          findings.push_back(
              {"overlap", t.text, t.path + " " + at(t.box) + " and \"" + o.text + "\" " + o.path + " " + at(o.box)});
      } else if ((isGround(o) || o.kind == Drawn::Kind::MissingPicture) && o.alpha >= 0.3f &&
                 common.area() >= kCoverShare * t.box.area() && !isLayer(o, options) && (o.inFocus || !options.focus)) {
        if (!covered)
          findings.push_back({"covered", t.text, t.path + " " + at(t.box) + " under " + o.path + " " + at(o.box)});
        covered = true;
      }
    }

    if (options.dialog) {
      bool backdrop = false;
      for (std::size_t j = 0; j < i && !backdrop; ++j) backdrop = isBackdrop(drawn[j], options);
      if (!backdrop && !groundOf(drawn, i, options, true))
        findings.push_back({"bare-dialog", t.text, t.path + " " + at(t.box)});
    }
  }
  return findings;
}

std::vector<Finding> check(engine::Node& root, const Options& options) {
  return check(collect(root, options), options);
}

std::string describe(const Finding& finding) { return finding.rule + ": \"" + finding.text + "\" " + finding.detail; }

}  // namespace screencheck
