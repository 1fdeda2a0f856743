#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Types.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

// An image in memory (32-bit RGBA) and, once drawn, its copy on the renderer.
// Sizes are in pixels; one pixel is one design point.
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
  SDL_Surface* getSurface() const { return surface_; }

 private:
  Texture2D() = default;
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::uint64_t generation_ = 0;
  int width_ = 0, height_ = 0;
  std::string key_;
  bool repeat_ = false;
  bool linear_ = true;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace engine
