#include "engine/draw/ClippingNode.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

namespace {
bool gPanelSized = true;

// A world rectangle (y up) in frame pixels: its top-left corner and size.
SDL_FRect inPixels(const Renderer& renderer, const Rect& world) {
  const Vec2 a = renderer.toPixels({world.getMinX(), world.getMaxY()}),
             b = renderer.toPixels({world.getMaxX(), world.getMinY()});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}
}  // namespace

ClippingNode::ClippingNode() = default;

void ClippingNode::setPanelSizedMasks(bool on) { gPanelSized = on; }

ClippingNode::~ClippingNode() { releaseTargets(); }

void ClippingNode::releaseTargets() {
  // Textures of a renderer that is gone were freed with it.
  if (targetsGeneration_ == Renderer::liveGeneration()) {
    for (SDL_Texture* t : {content_, mask_, out_})
      if (t) SDL_DestroyTexture(t);
  }
  content_ = mask_ = out_ = nullptr;
  composedFor_.reset();
  targetsGeneration_ = 0;
  targetsW_ = targetsH_ = 0;
}

std::shared_ptr<ClippingNode> ClippingNode::create() { return std::make_shared<ClippingNode>(); }

std::shared_ptr<ClippingNode> ClippingNode::create(const Node::Ptr& stencil) {
  auto c = create();
  c->setStencil(stencil);
  return c;
}

std::shared_ptr<ClippingNode> ClippingNode::createWithRect(const Rect& rect) {
  auto c = create();
  c->setClippingRegion(rect);
  return c;
}

void ClippingNode::setStencil(const Node::Ptr& stencil) {
  stencil_ = stencil;
  boxMask_.reset();
  maskFor_.reset();
  composedFor_.reset();
  useRegion_ = false;
  markGraphChangedExternally();
}

void ClippingNode::setClippingRegion(const Rect& rect) {
  region_ = rect;
  useRegion_ = true;
  markGraphChangedExternally();
}

Rect ClippingNode::worldClipRect() const {
  AffineTransform world = getNodeToWorldTransform();
  if (useRegion_) return world.applyRect(region_);
  if (!stencil_) return Rect();
  // The stencil is placed in this node's space, as a child would be.
  AffineTransform st = world * stencil_->getNodeToParentTransform();
  return st.applyRect(Rect(Vec2(), stencil_->getContentSize()));
}

bool ClippingNode::clipsOut(Vec2 worldPoint) const {
  if (!enabled_ || (!useRegion_ && !stencil_)) return false;
  bool inside = worldClipRect().containsPoint(worldPoint);
  return inverted_ ? inside : !inside;
}

bool ClippingNode::unscaled(Renderer& renderer, const AffineTransform& parentTransform, AffineTransform& parentAtScale1,
                            SDL_FRect& drawAt) const {
  const AffineTransform world = parentTransform * getNodeToParentTransform();
  constexpr float kSame = 1e-4f;
  if (world.b != 0.f || world.c != 0.f || world.a <= 0.f || world.d <= 0.f) return false;
  if (std::abs(world.a - 1.f) < kSame && std::abs(world.d - 1.f) < kSame) return false;
  const AffineTransform stencilT = stencil_->getNodeToParentTransform();
  const Rect local = stencilT.applyRect(Rect(Vec2(), stencil_->getContentSize()));
  const Vec2 centre{local.getMidX(), local.getMidY()};
  // world at scale 1, the box's centre where it is.
  AffineTransform atScale1 = world;
  atScale1.a = atScale1.d = 1.f;
  const Vec2 here = world.apply(centre);
  atScale1.tx = here.x - centre.x;
  atScale1.ty = here.y - centre.y;
  // The picture at scale 1 must lie wholly inside the frame.
  const SDL_FRect full = inPixels(renderer, atScale1.applyRect(local));
  if (full.x < 0.f || full.y < 0.f || full.x + full.w > static_cast<float>(renderer.getPixelWidth()) ||
      full.y + full.h > static_cast<float>(renderer.getPixelHeight()))
    return false;
  parentAtScale1 = atScale1 * getNodeToParentTransform().inverse();
  drawAt = inPixels(renderer, world.applyRect(local));
  return true;
}

bool ClippingNode::visitMasked(Renderer& renderer, const AffineTransform& parentTransform) {
  // A still panel popping in or out is composed once at its full size and
  // drawn scaled, rather than composed anew at every size.
  AffineTransform parentAtScale1;
  SDL_FRect drawAt;
  if (contentStill_ && gPanelSized && unscaled(renderer, parentTransform, parentAtScale1, drawAt))
    return composeMasked(renderer, parentAtScale1, &drawAt);
  return composeMasked(renderer, parentTransform, nullptr);
}

bool ClippingNode::composeMasked(Renderer& renderer, const AffineTransform& parentTransform, const SDL_FRect* drawAt) {
  SDL_Renderer* r = renderer.getSDLRenderer();
  if (!r || !SDL_RenderTargetSupported(r)) return false;
  const int W = renderer.getPixelWidth(), H = renderer.getPixelHeight();

  // The stencil's box in pixels: the only part that can show, and the size
  // of the drawing targets.
  AffineTransform world = parentTransform * getNodeToParentTransform();
  Rect box = (world * stencil_->getNodeToParentTransform()).applyRect(Rect(Vec2(), stencil_->getContentSize()));
  Vec2 a = renderer.toPixels(Vec2(box.getMinX(), box.getMaxY())),
       b = renderer.toPixels(Vec2(box.getMaxX(), box.getMinY()));
  SDL_Rect px{std::max(0, static_cast<int>(std::floor(a.x))), std::max(0, static_cast<int>(std::floor(a.y))), 0, 0};
  px.w = std::min(W, static_cast<int>(std::ceil(b.x))) - px.x;
  px.h = std::min(H, static_cast<int>(std::ceil(b.y))) - px.y;
  if (px.w <= 0 || px.h <= 0) return true;  // nothing on screen

  // A stencil found to let its whole box through is clipped to the box.
  const auto eighths = [](float v) { return static_cast<int>((v - std::floor(v)) * 8.f); };
  const MaskKey key{stencil_.get(), px.w, px.h, eighths(a.x), eighths(a.y), alphaThreshold_, inverted_};
  if (gPanelSized && boxMask_ && *boxMask_ == key) return false;

  // Where the box lies in the targets: all of a target of its size, or its
  // place in targets of the window's size.
  const int tw = gPanelSized ? px.w : W, th = gPanelSized ? px.h : H;
  const SDL_Rect whole = gPanelSized ? SDL_Rect{0, 0, px.w, px.h} : px;
  const Vec2 origin = gPanelSized ? Vec2(static_cast<float>(px.x), static_cast<float>(px.y)) : Vec2();
  if (targetsGeneration_ != renderer.getGeneration() || targetsW_ != tw || targetsH_ != th) {
    releaseTargets();
    content_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    mask_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    out_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th);
    targetsGeneration_ = renderer.getGeneration();
    targetsW_ = tw;
    targetsH_ = th;
  }
  if (!content_ || !mask_ || !out_) return false;

  // Still content composed for this very place and look: shown again.
  const Composed composed{key, px.x, px.y, getDisplayedColor(), getDisplayedOpacity(), getChildrenCount()};
  auto show = [&] {
    if (drawAt) {
      SDL_SetTextureScaleMode(out_, SDL_ScaleModeLinear);
      SDL_RenderCopyF(r, out_, &whole, drawAt);
    } else {
      SDL_RenderCopy(r, out_, &whole, &px);
    }
  };
  if (contentStill_ && composedFor_ == composed) {
    show();
    return true;
  }

  SDL_Texture* previous = SDL_GetRenderTarget(r);
  // The targets hold the box only: drawn with the box's corner as origin.
  auto drawInto = [&](SDL_Texture* target, auto&& drawFn) {
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderFillRect(r, &whole);
    renderer.setTargetOrigin(origin);
    drawFn();
    renderer.setTargetOrigin(Vec2());
  };
  const float limit = std::clamp(alphaThreshold_, 0.f, 1.f) * 255.f;
  auto passes = [&](Uint32 maskPixel) {
    const Uint32 m = maskPixel >> 24;
    const bool pass = m > limit || (limit >= 255.f && m > 0);
    return inverted_ ? !pass : pass;
  };

  // The stencil's pixels are read again only when it or its box changed.
  std::vector<Uint32>& mask = maskPixels_;
  if (!gPanelSized || maskFor_ != key) {
    mask.resize(static_cast<std::size_t>(px.w) * static_cast<std::size_t>(px.h));
    drawInto(mask_, [&] { stencil_->visit(renderer, world); });
    SDL_RenderReadPixels(r, &whole, SDL_PIXELFORMAT_ARGB8888, mask.data(), px.w * 4);
    maskFor_ = key;
  }
  if (gPanelSized && !inverted_ && std::all_of(mask.begin(), mask.end(), passes)) {
    // A rectangle after all: the clip rectangle draws the same, and the
    // targets are not needed again while the stencil keeps this box.
    SDL_SetRenderTarget(r, previous);
    boxMask_ = key;
    releaseTargets();
    return false;
  }
  boxMask_.reset();

  std::vector<Uint32>& content = contentPixels_;
  content.resize(mask.size());
  drawInto(content_, [&] { Node::visit(renderer, parentTransform); });
  SDL_RenderReadPixels(r, &whole, SDL_PIXELFORMAT_ARGB8888, content.data(), px.w * 4);
  SDL_SetRenderTarget(r, previous);

  // Keep the content where the stencil is opaque enough. Drawn onto a clear
  // target, the content's colours carry its alpha already: take it back out.
  for (std::size_t i = 0; i < content.size(); ++i) {
    Uint32 c = content[i], ca = c >> 24;
    if (!passes(mask[i]) || ca == 0) {
      content[i] = 0;
      continue;
    }
    if (ca == 255) continue;  // opaque: nothing to take out
    auto un = [ca](Uint32 v) { return std::min<Uint32>(255, v * 255 / ca); };
    content[i] = (ca << 24) | (un((c >> 16) & 0xFF) << 16) | (un((c >> 8) & 0xFF) << 8) | un(c & 0xFF);
  }
  SDL_UpdateTexture(out_, &whole, content.data(), px.w * 4);
  SDL_SetTextureBlendMode(out_, SDL_BLENDMODE_BLEND);
  show();
  if (contentStill_) composedFor_ = composed;
  return true;
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
  if (!isVisible()) return;
  if (enabled_ && stencil_ && !useRegion_ && alphaThreshold_ < 1.f && !renderer.isCollecting() &&
      visitMasked(renderer, parentTransform))
    return;
  bool clip = enabled_ && !inverted_ && (useRegion_ || stencil_) && !renderer.isCollecting();
  if (clip) {
    // The parent transform is the world transform of our parent.
    AffineTransform world = parentTransform * getNodeToParentTransform();
    Rect r = useRegion_
                 ? world.applyRect(region_)
                 : (world * stencil_->getNodeToParentTransform()).applyRect(Rect(Vec2(), stencil_->getContentSize()));
    renderer.pushClipRect(r);
    Node::visit(renderer, parentTransform);
    renderer.popClipRect();
  } else {
    Node::visit(renderer, parentTransform);
  }
}

}  // namespace engine
