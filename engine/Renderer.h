#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Letterbox.h"
#include "engine/Types.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_FPoint;
struct SDL_Vertex;

namespace engine {

class Director;
class Node;
class Texture2D;

// Draws the scene graph through SDL_Renderer, either into a window or, with
// no display, into an off-screen surface (the same drawing code). Everything
// is given in design points (y up) with a node-to-world transform; the
// renderer maps points to frame pixels with the director's frame scale.
// Off screen the frame is the surface. In a window the frame is letterboxed
// into the drawable area at its own pixel size (sharp on a high-density
// display, whatever the window's size): scaled as large as it fits, centred,
// the bars in the clear colour, nothing drawn on them.
class Renderer {
 public:
  // A resizable window of width x height points; nullptr, with the reason in
  // *why, when it cannot be opened or there is no display to show it on.
  static std::unique_ptr<Renderer> createWindow(const std::string& title, int width, int height,
                                                std::string* why = nullptr);
  // The default window size in points: width x height, made smaller with the
  // same shape until it fits within 90 % of the usable area of the display
  // (given in points; an empty area leaves the size as it is).
  static Size fitWindowSize(Size wanted, Size usable);
  // The usable area of the first display (points), or an empty size.
  static Size usableDisplayArea();
  // Off-screen drawing into a width x height pixel surface.
  static std::unique_ptr<Renderer> createOffscreen(int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the running scene (during a transition, the scene being shown) and
  // shows it; with present false the frame stays in the back buffer (for a
  // screenshot).
  void render(Director& director, bool present = true);

  // A PNG of the last drawn frame. False (logged) when it cannot be written.
  bool saveScreenshot(const std::string& path);
  // Reads one pixel of the last frame (tests): x, y in pixels from the top-left.
  Color4B readPixel(int x, int y);

  void setClearColor(Color4B color) { clearColor_ = color; }
  // Tools (benchmarks): called with every geometry call the renderer makes
  // while set: texture (or none), vertices, indices, blend.
  using GeometryTap = std::function<void(SDL_Texture*, const SDL_Vertex*, int, const int*, int, BlendFunc)>;
  void setGeometryTap(GeometryTap tap) { tap_ = std::move(tap); }
  int getDrawCallsLastFrame() const { return drawCalls_; }
  bool isOffscreen() const { return surface_ != nullptr; }
  SDL_Renderer* getSDLRenderer() const { return renderer_; }
  SDL_Window* getWindow() const { return window_; }
  // The drawable area in pixels (a window's, read at the last frame).
  int getPixelWidth() const { return width_; }
  int getPixelHeight() const { return height_; }
  // Where the director's frame lies in the drawable area (identity off
  // screen), read again from the window.
  Letterbox letterbox() const;
  // Window points (mouse positions, y down) to frame pixels, nothing on a
  // bar; clamped, the nearest frame pixel; and back.
  std::optional<Vec2> windowToFrame(Vec2 windowPoint) const;
  Vec2 windowToFrameClamped(Vec2 windowPoint) const;
  Vec2 frameToWindow(Vec2 framePixel) const;

  // --- for nodes' draw() ---------------------------------------------------
  // A textured quad: texture region src (pixels, y down; with rotated the
  // region holds the image turned a quarter clockwise) mapped onto the
  // rectangle quad of node space.
  void drawTexture(Texture2D& texture, const Rect& src, bool rotated, const AffineTransform& t, const Rect& quad,
                   Color4B color, BlendFunc blend, bool flipX = false, bool flipY = false);
  // A filled rectangle of node space.
  void drawSolidRect(const AffineTransform& t, const Rect& quad, Color4B color,
                     BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED);
  // The same rectangle through SDL's rectangle fill where the transform
  // keeps it upright (the quad's way otherwise): the same pixels as
  // drawSolidRect for an upright rectangle on whole pixels, and on the
  // software renderer the only road on which a multiplied grey does too.
  // Benchmarks' geometry tap does not see it.
  void fillRect(const AffineTransform& t, const Rect& quad, Color4B color, BlendFunc blend);
  // Triangles in node space (draw nodes, polygons): points and per-vertex
  // colours, three points per triangle.
  void drawTriangles(const AffineTransform& t, const Vec2* points, const Color4B* colors, int count,
                     BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED);
  // Textured triangles in node space in one call (particles): points, texture
  // coordinates (0..1, y down) and colours, three vertices per triangle.
  void drawTexturedTriangles(Texture2D& texture, const AffineTransform& t, const Vec2* points, const Vec2* texCoords,
                             const Color4B* colors, int count, BlendFunc blend);
  // Design point (world) to window pixel.
  Vec2 toPixels(Vec2 world) const;
  // Draws as if the target's top-left pixel were this window pixel (a
  // texture that holds only a part of the window); (0, 0) undoes it.
  void setTargetOrigin(Vec2 windowPixel) { origin_ = windowPixel; }

  // True while drawing onto the frame itself, false inside a texture target
  // (a masked clip's content).
  bool drawsToFrame() const;

  // Clipping to a world-space rectangle (nested clips intersect).
  void pushClipRect(const Rect& worldRect);
  void popClipRect();

  // Used by Node::visit for nodes with a global z-order: true when the node is
  // to be drawn later, in the global-z pass, rather than in tree order.
  bool deferLifted(Node* node, const AffineTransform& parentTransform);
  // True during a pass that only gathers lifted nodes (nothing is drawn).
  bool isCollecting() const { return mode_ == Mode::Collect; }

  // Identifies the live renderer for textures' copies (0 when none).
  static std::uint64_t liveGeneration();
  std::uint64_t getGeneration() const { return generation_; }

 private:
  Renderer() = default;
  enum class Mode { Collect, CollectAndDraw, SkipLifted, Lifted };
  struct Lifted {
    float z;
    std::uint64_t order;
    Node* node;
    AffineTransform parent;
  };
  void drawTree(Node* root);
  void applyBlend(SDL_Texture* texture, BlendFunc blend);
  void geometry(SDL_Texture* texture, const SDL_Vertex* v, int nv, const int* idx, int ni, BlendFunc blend);
  // The quad's corners through t, in one colour, with the texture coordinates
  // uv (bottom-left, bottom-right, top-left, top-right), as two triangles.
  void quadGeometry(SDL_Texture* texture, const AffineTransform& t, const Rect& quad, Color4B color,
                    const SDL_FPoint uv[4], BlendFunc blend);
  // The points through t with their colours and texture coordinates (0, 0
  // without), in a buffer that the next call overwrites.
  const SDL_Vertex* triangleVertices(const AffineTransform& t, const Vec2* points, const Vec2* texCoords,
                                     const Color4B* colors, int count);
  // Output pixels per window point (above 1 on a high-density display).
  Vec2 pixelsPerPoint() const;
  // No clip inside the frame: the whole surface, or in a window the frame.
  void clipToFrame();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  int width_ = 0, height_ = 0;
  float scale_ = 1.f, winHeight_ = 0.f;  // output pixels per design point
  Letterbox box_;
  Color4B clearColor_{0, 0, 0, 255};
  int drawCalls_ = 0;
  GeometryTap tap_;
  std::uint64_t generation_ = 0;
  Mode mode_ = Mode::CollectAndDraw;
  std::vector<Lifted> lifted_;
  std::uint64_t liftedCounter_ = 0;
  std::vector<Rect> clips_;  // world rects, intersected
  Vec2 origin_;              // the target's top-left in window pixels
  std::vector<SDL_Vertex>* scratch_ = nullptr;
};

}  // namespace engine
