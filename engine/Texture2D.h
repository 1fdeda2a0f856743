#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Types.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

// An image (32-bit ARGB) and, once drawn, its copy on the renderer. Sizes are
// in pixels; one pixel is one design point.
//
// A picture read from a file is held once: as the engine's surface until it
// is first drawn, then as the renderer's texture alone. When the pixels are
// wanted again (another renderer, a grey copy) they are read back from the
// file, through the pixel cache. A picture the engine draws itself and can
// draw again (a glyph) is held once the same way, and drawn again when its
// pixels are wanted.
class Texture2D {
 public:
  // Pixel formats the game can ask for. Every image is kept as 32-bit RGBA;
  // the format asked for is recorded only.
  enum class PixelFormat { Default, RGBA8888, RGBA4444, RGB565, A8 };

  // Takes ownership of the surface (converted to the engine's format).
  // Returns nullptr for a null surface.
  static std::shared_ptr<Texture2D> createWithSurface(SDL_Surface* surface, std::string key = {});
  // Decodes PNG or JPEG bytes; nullptr when they are not a readable image.
  static std::shared_ptr<Texture2D> createWithData(const std::uint8_t* data, std::size_t size, std::string key = {});
  // The picture of a file already read into the engine's format (takes
  // ownership of the surface); the file is where its pixels are read again.
  static std::shared_ptr<Texture2D> createWithFileSurface(SDL_Surface* surface, std::string path);
  // A picture that redraw draws again (a new surface, or nullptr when it
  // cannot); takes ownership of the surface.
  static std::shared_ptr<Texture2D> createWithRedraw(SDL_Surface* surface, std::function<SDL_Surface*()> redraw);
  // The picture of a file already on the renderer of that generation (takes
  // ownership of the texture); opaque: every pixel of it is fully opaque.
  static std::shared_ptr<Texture2D> createWithFileTexture(SDL_Texture* texture, std::uint64_t generation,
                                                          std::string path, bool opaque = false);
  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // The cache key (full path) or empty.
  const std::string& getPath() const { return key_; }

  // Repeat wrapping: a sprite texture rect larger than the image tiles it.
  void setRepeat(bool repeat) { repeat_ = repeat; }
  bool isRepeat() const { return repeat_; }
  // Linear (default) or nearest filtering when scaled.
  void setLinearFilter(bool linear);
  bool isLinearFilter() const { return linear_; }

  static void setDefaultAlphaPixelFormat(PixelFormat format);
  static PixelFormat getDefaultAlphaPixelFormat();

  // The renderer's copy, made on first use. generation identifies the
  // renderer; a new one makes a new copy.
  SDL_Texture* getSDLTexture(SDL_Renderer* renderer, std::uint64_t generation);
  // The pixels: the surface held, or read again from the picture's file or
  // drawn again; nullptr when none of them is there.
  SDL_Surface* getSurface();
  // Whether the engine holds its own copy of the pixels now.
  bool holdsSurface() const { return surface_ != nullptr; }
  // Whether every pixel is fully opaque (known once the renderer's copy is
  // made): drawn at full opacity, blending it over the frame only copies it.
  bool isOpaque() const { return opaque_; }

 private:
  Texture2D() = default;
  // Whether the pixels can be had again once the renderer has its copy.
  bool canRemake() const { return !file_.empty() || redraw_ != nullptr; }
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::uint64_t generation_ = 0;
  int width_ = 0, height_ = 0;
  std::string key_;
  std::string file_;                      // the pixels' file
  std::function<SDL_Surface*()> redraw_;  // or what draws them again; neither: the surface is kept
  bool repeat_ = false;
  bool linear_ = true;
  bool opaque_ = false;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace engine
