#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/ClipArea.h"

struct SDL_Texture;
struct SDL_FRect;

namespace engine {

// Shows its children only inside a stencil. The stencil is either a rectangle
// of the node's space, or a node (an image or a nine-slice image). With an
// alpha threshold below 1 only the stencil's pixels whose alpha is above the
// threshold let the children through (threshold 0: every pixel with any
// alpha); with the threshold 1 (the default) the stencil's whole box does.
// Touches outside the stencil's box do not reach widgets inside. The
// stencil's pixels are read for its box's size and place on the pixel grid
// and kept while those stay: a stencil that changes its look in place is
// set again (setStencil) to be read again.
class ClippingNode : public Node, public ClipArea {
 public:
  ClippingNode();
  ~ClippingNode() override;
  static std::shared_ptr<ClippingNode> create();
  static std::shared_ptr<ClippingNode> create(const Node::Ptr& stencil);
  // A rectangle in the node's own space.
  static std::shared_ptr<ClippingNode> createWithRect(const Rect& rect);

  void setStencil(const Node::Ptr& stencil);
  Node* getStencil() const { return stencil_.get(); }
  void setClippingRegion(const Rect& rect);
  const Rect& getClippingRegion() const { return region_; }
  void setAlphaThreshold(float t) { alphaThreshold_ = t; }
  float getAlphaThreshold() const { return alphaThreshold_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  void setClippingEnabled(bool on) { enabled_ = on; }
  bool isClippingEnabled() const { return enabled_; }
  // Children that never change their look once added (a panel's paper):
  // the masked picture is composed once and shown again while the stencil's
  // box, the node's colour and opacity and the children stay as they were.
  void setContentStill(bool still) {
    contentStill_ = still;
    composedFor_.reset();
  }

  // Whether masked drawing checks for a stencil that lets its whole box
  // through (clipped to the box then) and draws through targets of the
  // stencil's box (the default), or always masks through targets of the
  // window's size (benchmarks compare the two).
  static void setPanelSizedMasks(bool on);

  // The clip area in world space.
  Rect worldClipRect() const;
  bool clipsOut(Vec2 worldPoint) const override;
  void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

 private:
  // Draws the children through the stencil's alpha; false when the box clip
  // is to be used: the renderer cannot draw into textures, or the stencil
  // lets its whole box through.
  bool visitMasked(Renderer& renderer, const AffineTransform& parentTransform);
  // The same, the picture drawn into *drawAt (pixels) when given, instead of
  // onto its box.
  bool composeMasked(Renderer& renderer, const AffineTransform& parentTransform, const SDL_FRect* drawAt);
  // A still clip scaled upright (a panel popping in or out): its parent's
  // transform with the scale taken out about the stencil box's centre, and
  // where its box lies at the real scale; false when that does not apply.
  bool unscaled(Renderer& renderer, const AffineTransform& parentTransform, AffineTransform& parentAtScale1,
                SDL_FRect& drawAt) const;
  void releaseTargets();

  Node::Ptr stencil_;
  Rect region_;
  bool useRegion_ = false;
  float alphaThreshold_ = 1.f;
  bool inverted_ = false;
  bool enabled_ = true;
  // The stencil, its box in pixels (size and the eighths of a pixel its
  // corner lies off the pixel grid) and the settings: what the stencil's
  // pixels were read for, and what it was found to let wholly through with.
  struct MaskKey {
    const Node* stencil;
    int w, h;
    int subX, subY;
    float threshold;
    bool inverted;
    bool operator==(const MaskKey&) const = default;
  };
  std::optional<MaskKey> boxMask_, maskFor_;
  // What the kept masked picture (out_) was composed for, with still content.
  struct Composed {
    MaskKey mask;
    int x, y;
    Color3B color;
    std::uint8_t opacity;
    std::size_t children;
    bool operator==(const Composed&) const = default;
  };
  bool contentStill_ = false;
  std::optional<Composed> composedFor_;
  // Drawing targets of the masked road (the stencil's box), made for one
  // renderer.
  SDL_Texture* content_ = nullptr;
  SDL_Texture* mask_ = nullptr;
  SDL_Texture* out_ = nullptr;
  std::uint64_t targetsGeneration_ = 0;
  int targetsW_ = 0, targetsH_ = 0;
  std::vector<std::uint32_t> contentPixels_, maskPixels_;  // kept between frames
};

}  // namespace engine
