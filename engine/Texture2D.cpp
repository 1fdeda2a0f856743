#include "engine/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Renderer.h"

namespace engine {

namespace {
Texture2D::PixelFormat& defaultFormat() {
  static Texture2D::PixelFormat f = Texture2D::PixelFormat::Default;
  return f;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::createWithSurface(SDL_Surface* surface, std::string key) {
  if (!surface) return nullptr;
  SDL_Surface* converted = surface;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!converted) return nullptr;
  }
  std::shared_ptr<Texture2D> t(new Texture2D());
  t->surface_ = converted;
  t->width_ = converted->w;
  t->height_ = converted->h;
  t->key_ = std::move(key);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::createWithData(const std::uint8_t* data, std::size_t size, std::string key) {
  if (!data || size == 0) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  return createWithSurface(s, std::move(key));
}

Texture2D::~Texture2D() {
  // The renderer frees its copies when it goes; free ours only while the
  // renderer that made it still lives.
  if (texture_ && generation_ != 0 && generation_ == Renderer::liveGeneration()) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Texture2D::setLinearFilter(bool linear) {
  linear_ = linear;
  if (texture_) SDL_SetTextureScaleMode(texture_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { defaultFormat() = format; }
Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return defaultFormat(); }

SDL_Texture* Texture2D::getSDLTexture(SDL_Renderer* renderer, std::uint64_t generation) {
  if (!renderer || !surface_) return nullptr;
  if (texture_ && generation_ == generation) return texture_;
  texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
  generation_ = texture_ ? generation : 0;
  if (texture_) {
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  return texture_;
}

}  // namespace engine
