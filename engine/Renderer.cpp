/*
 * Draws a scene graph through SDL, into a window or a software surface. render() takes scale and
 * letterbox from the director, clears the target and walks the scene with drawTree; the nodes'
 * draw calls come back into the draw methods, which map points with toPixels and pass vertices to
 * geometry() or a rectangle to SDL's fill. The pass held in mode_ decides whether a node with a
 * global z-order waits or is drawn, and whether drawing reaches SDL at all. Mapping and clipping
 * use the scale, height and box that render() sets, so it has to run first.
 */
#include "engine/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {
// Generation of the renderer made last; 0 before the first one and once that one is destroyed.
std::uint64_t& liveGen() {
  static std::uint64_t g = 0;
  return g;
}
// Only ever counts up, so a new renderer cannot be mistaken for a destroyed one by its number.
std::uint64_t& genCounter() {
  static std::uint64_t g = 0;
  return g;
}

// The order of the tests matters: {1, 0} is a plain copy, while {1, 1} falls through to the second
// test and adds. A pair that matches no test becomes ordinary alpha blending.
SDL_BlendMode toSdl(BlendFunc b) {
  if (b.src == 1 && b.dst == 0) return SDL_BLENDMODE_NONE;
  if (b.dst == 1) return SDL_BLENDMODE_ADD;
  if (b.src == 774 || b.dst == 768) return SDL_BLENDMODE_MOD;  // DST_COLOR / SRC_COLOR
  return SDL_BLENDMODE_BLEND;
}

SDL_Color toSdl(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// With neither an X nor a Wayland display named and no driver asked for, SDL
// could only fall back to drawing unseen (and its Wayland probe would print
// a complaint of its own first).
bool displayNamed() {
  auto named = [](const char* var) {
    const char* v = SDL_getenv(var);
    // A variable that is set but empty counts as not set.
    return v && *v;
  };
  return named("DISPLAY") || named("WAYLAND_DISPLAY") || named("SDL_VIDEODRIVER");
}

// Position and size are rounded separately: x 10.6 with width 20.4 becomes 11 and 20.
SDL_Rect wholePixels(const Rect& r) {
  return {static_cast<int>(std::lround(r.getMinX())), static_cast<int>(std::lround(r.getMinY())),
          static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height))};
}
}  // namespace

std::uint64_t Renderer::liveGeneration() { return liveGen(); }

std::unique_ptr<Renderer> Renderer::createWindow(const std::string& title, int width, int height, std::string* why) {
  // Writes the reason if the caller wants it and returns nullptr, which converts to an empty
  // unique_ptr.
  auto fail = [why](const std::string& reason) {
    if (why) *why = reason;
    return nullptr;
  };
  if (!displayNamed()) return fail("there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("there is no display (") + SDL_GetError() + ")");
  // SDL falls back to drivers that draw where nobody sees it; a window there
  // would run unseen for ever.
  const char* driver = SDL_GetCurrentVideoDriver();
  // Copied into a string because the name is still needed for the message after the video
  // subsystem is shut down.
  const std::string name = driver ? driver : "";
  if (name.empty() || name == "dummy" || name == "offscreen" || name == "evdev") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("there is no display (SDL's video driver is " + (name.empty() ? std::string("none") : name) + ")");
  }
  // Textures drawn smaller or larger than their pixels are filtered.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The constructor is private, so make_unique cannot be used. From here on a failed return lets
  // r's destructor close whatever was already opened; the SDL error text is read before that
  // happens.
  std::unique_ptr<Renderer> r(new Renderer());
  r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!r->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(r->window_, 90, 160);
  r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Without an accelerated renderer the window is still drawn, by SDL's software renderer.
  if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!r->renderer_) return fail(std::string("cannot create a renderer: ") + SDL_GetError());
  // In pixels, which can be more than the width x height points asked for on a high-density
  // display.
  SDL_GetRendererOutputSize(r->renderer_, &r->width_, &r->height_);
  r->generation_ = ++genCounter();
  liveGen() = r->generation_;
  r->lifted_.reserve(64);
  r->clips_.reserve(8);
  return r;
}

Size Renderer::fitWindowSize(Size wanted, Size usable) {
  if (usable.width <= 0 || usable.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
  // The 1 in the list means a window is never enlarged. For 500 x 1000 wanted on 1000 x 800
  // usable, the ratios are 1, 1.8 and 0.72, so the result is 360 x 720.
  const float k = std::min({1.f, usable.width * 0.9f / wanted.width, usable.height * 0.9f / wanted.height});
  return {std::floor(wanted.width * k), std::floor(wanted.height * k)};
}

Size Renderer::usableDisplayArea() {
  // Each failure here gives an empty size, which fitWindowSize takes as leave the wanted size
  // alone.
  if (!displayNamed() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) return {};
  return {static_cast<float>(r.w), static_cast<float>(r.h)};
}

std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!r->surface_) {
    log::error(std::string("cannot make an off-screen surface: ") + SDL_GetError());
    return nullptr;
  }
  // The software renderer draws straight into surface_'s pixels, so the surface has to outlive it.
  r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->renderer_) {
    log::error(std::string("cannot make an off-screen renderer: ") + SDL_GetError());
    return nullptr;
  }
  // Fixed for good: render() reads the size again only for a window.
  r->width_ = width;
  r->height_ = height;
  r->generation_ = ++genCounter();
  liveGen() = r->generation_;
  r->lifted_.reserve(64);
  r->clips_.reserve(8);
  return r;
}

Renderer::~Renderer() {
  // The director holds a plain pointer to its renderer, which would otherwise dangle.
  if (Director::getInstance()->getRenderer() == this) Director::getInstance()->setRenderer(nullptr);
  // An older renderer going away must not clear the number of a newer one.
  if (liveGen() == generation_) liveGen() = 0;
  // The renderer goes first, as it still refers to the surface or window it draws on.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

// World y runs up and pixel y down, hence the subtraction from the window height. With scale 2,
// height 480 and no offsets, (10, 470) lands on (20, 20); a box offset of (0, 30) makes it (20,
// 50).
Vec2 Renderer::toPixels(Vec2 w) const {
  return {box_.offset.x + w.x * scale_ - origin_.x, box_.offset.y + (winHeight_ - w.y) * scale_ - origin_.y};
}

Letterbox Renderer::letterbox() const {
  const Size frame = Director::getInstance()->getFrameSize();
  // Fitting the frame into itself gives the identity box.
  if (!window_) return Letterbox::fit(frame, frame);
  // Asks SDL for the size now instead of using box_, which is as old as the last frame, so input
  // is mapped correctly right after a resize.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Letterbox::fit(frame, {static_cast<float>(w), static_cast<float>(h)});
}

Vec2 Renderer::pixelsPerPoint() const {
  if (!window_) return {1.f, 1.f};
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  // The fallback also keeps frameToWindow from dividing by zero.
  if (pw <= 0 || ph <= 0 || ww <= 0 || wh <= 0) return {1.f, 1.f};
  return {static_cast<float>(pw) / ww, static_cast<float>(ph) / wh};
}

std::optional<Vec2> Renderer::windowToFrame(Vec2 p) const {
  const Vec2 k = pixelsPerPoint();
  // SDL's window points become output pixels first, because the letterbox is measured in output
  // pixels.
  return letterbox().toFrame({p.x * k.x, p.y * k.y});
}

Vec2 Renderer::windowToFrameClamped(Vec2 p) const {
  const Vec2 k = pixelsPerPoint();
  return letterbox().toFrameClamped({p.x * k.x, p.y * k.y});
}

Vec2 Renderer::frameToWindow(Vec2 framePixel) const {
  const Vec2 k = pixelsPerPoint();
  // The same two steps backwards: frame to output pixels, then output pixels to window points.
  const Vec2 out = letterbox().toOutput(framePixel);
  return {out.x / k.x, out.y / k.y};
}

void Renderer::clipToFrame() {
  // The frame fills the whole output, so there are no bars to protect and the clip is switched
  // off.
  if (box_.isIdentity()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect px = wholePixels(box_.frameRect());
  // A clip is given in the target's own coordinates, so it is shifted by the origin just as
  // toPixels shifts points.
  px.x -= static_cast<int>(origin_.x);
  px.y -= static_cast<int>(origin_.y);
  SDL_RenderSetClipRect(renderer_, &px);
}

void Renderer::render(Director& director, bool present) {
  if (window_) {
    // Read every frame, since the window can be resized or moved to a display of another density.
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    box_ = Letterbox::fit(director.getFrameSize(), {static_cast<float>(width_), static_cast<float>(height_)});
  }
  // Design points to frame pixels, times frame pixels to output pixels.
  scale_ = director.getFrameScale() * box_.scale;
  winHeight_ = director.getWinSize().height;
  drawCalls_ = 0;
  // Has to be reset before clipToFrame(), which subtracts it.
  origin_ = {};
  // The clear fills the bars too: it ignores the clip.
  SDL_RenderSetClipRect(renderer_, nullptr);
  // A clip left over from an earlier frame does not carry over into this one.
  clips_.clear();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
  SDL_RenderClear(renderer_);
  clipToFrame();

  Scene* running = director.getRunningScene();
  Scene* outgoing = director.getOutgoingScene();
  if (outgoing && director.isInTransition()) {
    // Transitions fade through black: the old scene out, then the new one in.
    float p = director.getTransitionProgress();
    // The scenes change places at p = 0.5, when the cover is fully black, so the switch is not
    // seen.
    Scene* shown = p < 0.5f ? outgoing : running;
    if (shown) drawTree(shown);
    // Rises to 1 at the middle and falls again: p = 0.25 and p = 0.75 both give 0.5, an alpha of
    // 127.
    float dark = p < 0.5f ? p * 2.f : (1.f - p) * 2.f;
    auto alpha = static_cast<std::uint8_t>(std::clamp(dark, 0.f, 1.f) * 255.f);
    Size win = director.getWinSize();
    drawSolidRect(AffineTransform{}, {0, 0, win.width, win.height}, {0, 0, 0, alpha});
  } else if (running) {
    drawTree(running);
  }
  // A surface has nothing to present: its pixels are already in place.
  if (present && !surface_) SDL_RenderPresent(renderer_);
}

void Renderer::drawTree(Node* root) {
  lifted_.clear();
  liftedCounter_ = 0;
  const AffineTransform identity;
  // std::sort does not keep equal elements in order, so the running number settles ties and nodes
  // of equal z are drawn in the order the walk met them.
  auto byZ = [](const Lifted& a, const Lifted& b) { return a.z != b.z ? a.z < b.z : a.order < b.order; };
  // Nodes with a negative z belong below the whole tree but are only known after a walk. So when
  // there are some, a first walk just gathers, they are drawn, and a second walk draws the rest.
  // Without them one walk gathers and draws together.
  if (Node::negativeGlobalZCount() > 0) {
    mode_ = Mode::Collect;
    root->visit(*this, identity);
    std::sort(lifted_.begin(), lifted_.end(), byZ);
    mode_ = Mode::Lifted;
    for (const Lifted& l : lifted_) {
      if (l.z < 0) l.node->visit(*this, l.parent);
    }
    // The second walk must leave the lifted nodes out without adding them to the list again.
    mode_ = Mode::SkipLifted;
    root->visit(*this, identity);
  } else {
    mode_ = Mode::CollectAndDraw;
    root->visit(*this, identity);
    std::sort(lifted_.begin(), lifted_.end(), byZ);
  }
  // In this mode deferLifted() returns false and adds nothing, so nodes are drawn at once and
  // lifted_ stays unchanged while the loop runs over it. An entry with z 0 would match neither
  // loop, so only nodes with a non-zero z may be deferred.
  mode_ = Mode::Lifted;
  for (const Lifted& l : lifted_) {
    if (l.z > 0) l.node->visit(*this, l.parent);
  }
  mode_ = Mode::CollectAndDraw;
}

bool Renderer::deferLifted(Node* node, const AffineTransform& parent) {
  switch (mode_) {
    case Mode::Collect:
    case Mode::CollectAndDraw:
      // The parent's transform is stored with the node because the later visit starts at the node
      // itself, without walking down from the root.
      lifted_.push_back({node->getGlobalZOrder(), ++liftedCounter_, node, parent});
      return true;
    case Mode::SkipLifted: return true;
    case Mode::Lifted: return false;
  }
  return false;
}

// The textured and plain triangle paths meet here, and this is where calls are counted and the tap
// is fed.
void Renderer::geometry(SDL_Texture* texture, const SDL_Vertex* v, int nv, const int* idx, int ni, BlendFunc blend) {
  // The gathering walk visits the nodes too, and their pictures would otherwise be drawn twice.
  if (mode_ == Mode::Collect) return;
  if (texture) {
    // A texture carries its own blend mode. Without one SDL uses the renderer's draw blend mode,
    // which the callers set beforehand.
    SDL_SetTextureBlendMode(texture, toSdl(blend));
  }
  SDL_RenderGeometry(renderer_, texture, v, nv, idx, ni);
  ++drawCalls_;
  if (tap_) tap_(texture, v, nv, idx, ni, blend);
}

void Renderer::drawTexture(Texture2D& texture, const Rect& src, bool rotated, const AffineTransform& t,
                           const Rect& quad, Color4B color, BlendFunc blend, bool flipX, bool flipY) {
  if (color.a == 0) return;
  SDL_Texture* tex = texture.getSDLTexture(renderer_, generation_);
  if (!tex) return;
  const float tw = static_cast<float>(texture.getPixelsWide());
  const float th = static_cast<float>(texture.getPixelsHigh());
  if (tw <= 0 || th <= 0) return;
  // The software renderer turns an upright quad back into a copy of whole
  // texels, truncating u * width; a coordinate that lands a hair below its
  // texel edge would drop a 1-texel column and fill the quad with the vertex
  // colour instead. Moving every edge 1/256 texel on keeps it on its texel.
  auto texU = [tw](float x) { return std::min(1.f, (x + 1.f / 256) / tw); };
  auto texV = [th](float y) { return std::min(1.f, (y + 1.f / 256) / th); };
  // On a texture 64 texels wide, x = 16 gives about 16.004 / 64, which truncates back to texel 16;
  // x = 64 is held at 1.
  float left = texU(src.getMinX()), top = texV(src.getMinY());
  float right, bottom;
  // src has the size of the upright picture, so its sides swap in the texture: a 30 x 10 picture
  // takes up 10 across and 30 down.
  if (rotated) {
    right = texU(src.getMinX() + src.size.height);
    bottom = texV(src.getMinY() + src.size.width);
  } else {
    right = texU(src.getMaxX());
    bottom = texV(src.getMaxY());
  }
  // Texture coordinates of the quad's corners: bottom-left, bottom-right,
  // top-left, top-right.
  SDL_FPoint uv[4];
  if (rotated) {
    // Turned a quarter clockwise, the picture's bottom-left corner lies at the region's top-left
    // and its top edge along the region's right side.
    uv[0] = {left, top};
    uv[1] = {left, bottom};
    uv[2] = {right, top};
    uv[3] = {right, bottom};
  } else {
    uv[0] = {left, bottom};
    uv[1] = {right, bottom};
    uv[2] = {left, top};
    uv[3] = {right, top};
  }
  // Flipping swaps texture coordinates between corners and leaves positions alone, so it works the
  // same for rotated regions.
  if (flipX) {
    std::swap(uv[0], uv[1]);
    std::swap(uv[2], uv[3]);
  }
  if (flipY) {
    std::swap(uv[0], uv[2]);
    std::swap(uv[1], uv[3]);
  }
  // An opaque picture at full opacity blended over anything is the picture
  // itself (colour, and alpha 255): copied, the same pixels come at a
  // fraction of a blend's cost.
  if (texture.isOpaque() && color.a == 255 && toSdl(blend) == SDL_BLENDMODE_BLEND) blend = BlendFunc::DISABLE;
  quadGeometry(tex, t, quad, color, uv, blend);
}

void Renderer::quadGeometry(SDL_Texture* texture, const AffineTransform& t, const Rect& quad, Color4B color,
                            const SDL_FPoint uv[4], BlendFunc blend) {
  // The corner order has to match that of uv: bottom-left, bottom-right, top-left, top-right.
  const Vec2 corners[4] = {{quad.getMinX(), quad.getMinY()},
                           {quad.getMaxX(), quad.getMinY()},
                           {quad.getMinX(), quad.getMaxY()},
                           {quad.getMaxX(), quad.getMaxY()}};
  SDL_Vertex v[4];
  const SDL_Color c = toSdl(color);
  for (int i = 0; i < 4; ++i) {
    Vec2 p = toPixels(t.apply(corners[i]));
    v[i].position = {p.x, p.y};
    v[i].color = c;
    v[i].tex_coord = uv[i];
  }
  // Two triangles that share the diagonal from bottom-right (1) to top-left (2).
  static const int idx[6] = {0, 1, 2, 2, 1, 3};
  geometry(texture, v, 4, idx, 6, blend);
}

// SDL reports a null target when drawing goes to the window or surface itself.
bool Renderer::drawsToFrame() const { return renderer_ && SDL_GetRenderTarget(renderer_) == nullptr; }

void Renderer::drawSolidRect(const AffineTransform& t, const Rect& quad, Color4B color, BlendFunc blend) {
  // With blending off, alpha 0 still has an effect: it overwrites the pixels with transparent
  // ones.
  if (color.a == 0 && toSdl(blend) != SDL_BLENDMODE_NONE) return;
  static const SDL_FPoint noTexture[4] = {};
  SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
  quadGeometry(nullptr, t, quad, color, noTexture, blend);
}

void Renderer::fillRect(const AffineTransform& t, const Rect& quad, Color4B color, BlendFunc blend) {
  // A rotation or skew cannot be expressed as an SDL rectangle, so it goes through the quad.
  if (t.b != 0.f || t.c != 0.f) {
    drawSolidRect(t, quad, color, blend);
    return;
  }
  // This path does not go through geometry(), so it has to check for the gathering walk itself.
  if (mode_ == Mode::Collect || (color.a == 0 && toSdl(blend) == SDL_BLENDMODE_BLEND)) return;
  const Vec2 p = toPixels(t.apply({quad.getMinX(), quad.getMinY()}));
  const Vec2 q = toPixels(t.apply({quad.getMaxX(), quad.getMaxY()}));
  // The y flip, or a negative scale, can put the second corner above or left of the first: (20,
  // 100) and (60, 40) become x 20, y 40, width 40, height 60.
  const SDL_FRect r{std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x), std::abs(q.y - p.y)};
  SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer_, &r);
  ++drawCalls_;
}

void Renderer::drawTriangles(const AffineTransform& t, const Vec2* points, const Color4B* colors, int count,
                             BlendFunc blend) {
  if (count < 3 || mode_ == Mode::Collect) return;
  const SDL_Vertex* v = triangleVertices(t, points, nullptr, colors, count);
  SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
  // An incomplete last triangle is dropped: 8 points draw 6. Without indices SDL takes the
  // vertices three at a time in order.
  geometry(nullptr, v, count - count % 3, nullptr, 0, blend);
}

void Renderer::drawTexturedTriangles(Texture2D& texture, const AffineTransform& t, const Vec2* points,
                                     const Vec2* texCoords, const Color4B* colors, int count, BlendFunc blend) {
  if (count < 3 || mode_ == Mode::Collect) return;
  SDL_Texture* tex = texture.getSDLTexture(renderer_, generation_);
  if (!tex) return;
  // The blend mode is set on the texture by geometry(), so the renderer's own needs no change
  // here.
  geometry(tex, triangleVertices(t, points, texCoords, colors, count), count - count % 3, nullptr, 0, blend);
}

const SDL_Vertex* Renderer::triangleVertices(const AffineTransform& t, const Vec2* points, const Vec2* texCoords,
                                             const Color4B* colors, int count) {
  // Shared by all calls and keeps its capacity, so steady drawing does not allocate. The returned
  // pointer is good only until the next call, and a geometry tap has to copy what it wants to
  // keep.
  static std::vector<SDL_Vertex> verts;
  verts.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Vec2 p = toPixels(t.apply(points[i]));
    verts[i].position = {p.x, p.y};
    verts[i].color = toSdl(colors[i]);
    verts[i].tex_coord = texCoords ? SDL_FPoint{texCoords[i].x, texCoords[i].y} : SDL_FPoint{0, 0};
  }
  return verts.data();
}

void Renderer::pushClipRect(const Rect& world) {
  Rect r = world;
  // Stored rectangles are already intersected with those below them, so comparing with the top one
  // is enough.
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    float x0 = std::max(r.getMinX(), o.getMinX()), y0 = std::max(r.getMinY(), o.getMinY());
    float x1 = std::min(r.getMaxX(), o.getMaxX()), y1 = std::min(r.getMaxY(), o.getMaxY());
    // Rectangles that do not meet would give a negative size; it is held at 0, which ends up as
    // the clip that hides everything.
    r = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
  }
  clips_.push_back(r);
  // With y running up, the top-left corner on the screen is the smallest x and the largest y.
  Vec2 tl = toPixels({r.getMinX(), r.getMaxY()});
  SDL_Rect px{static_cast<int>(std::floor(tl.x)), static_cast<int>(std::floor(tl.y)),
              static_cast<int>(std::ceil(r.size.width * scale_)), static_cast<int>(std::ceil(r.size.height * scale_))};
  if (!box_.isIdentity()) {
    // Nothing reaches the bars.
    SDL_Rect frame = wholePixels(box_.frameRect());
    frame.x -= static_cast<int>(origin_.x);
    frame.y -= static_cast<int>(origin_.y);
    SDL_Rect inside{};
    px = SDL_IntersectRect(&px, &frame, &inside) ? inside : SDL_Rect{0, 0, 0, 0};
  }
  // One pixel outside the target: not an empty rectangle, yet nothing visible lies inside it.
  if (px.w == 0 || px.h == 0) px = {-1, -1, 1, 1};  // clips everything
  SDL_RenderSetClipRect(renderer_, &px);
}

void Renderer::popClipRect() {
  // A pop without a matching push is ignored.
  if (clips_.empty()) return;
  clips_.pop_back();
  if (clips_.empty()) {
    clipToFrame();
    return;
  }
  // The outer clip is taken off and pushed again so that pushClipRect() recomputes its pixels and
  // sets it in SDL. Intersecting it once more with the one below changes nothing, and the stack
  // keeps its depth.
  Rect r = clips_.back();
  clips_.pop_back();
  pushClipRect(r);
}

bool Renderer::saveScreenshot(const std::string& path) {
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  // The format asked for has to be that of the surface, since the pixels are copied straight into
  // its memory.
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (ok) ok = IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) log::error("cannot save the screenshot " + path + ": " + SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

Color4B Renderer::readPixel(int x, int y) {
  Uint32 px = 0;
  SDL_Rect r{x, y, 1, 1};
  // A failed read gives transparent black, which looks the same as a pixel of that colour.
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return {0, 0, 0, 0};
  // The pixel is one 32-bit number with alpha in the top byte: 0xff102030 gives red 0x10, green
  // 0x20, blue 0x30 and alpha 0xff.
  return {static_cast<std::uint8_t>((px >> 16) & 0xff), static_cast<std::uint8_t>((px >> 8) & 0xff),
          static_cast<std::uint8_t>(px & 0xff), static_cast<std::uint8_t>(px >> 24)};
}

}  // namespace engine
