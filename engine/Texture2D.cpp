/*
 * Holds one picture as an SDL surface, as a texture on the renderer, or as both, and moves between
 * the two forms. The factories fill in either the surface or a finished texture. Drawing then goes
 * through getSDLTexture, which calls getSurface for pixels when the current renderer generation
 * has no copy, uploads them, and drops the surface if a file or redraw function can supply it
 * again. A picture with neither source keeps its surface for its whole life.
 */
#include "engine/Texture2D.h"

#include <SDL.h>

#include "engine/ImageLoad.h"
#include "engine/Renderer.h"

namespace engine {

namespace {
Texture2D::PixelFormat& defaultFormat() {
  static Texture2D::PixelFormat f = Texture2D::PixelFormat::Default;
  return f;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::createWithSurface(SDL_Surface* surface, std::string key) {
  SDL_Surface* converted = imageload::toEngineFormat(surface);
  if (!converted) return nullptr;
  // The constructor is private, so std::make_shared cannot reach it.
  std::shared_ptr<Texture2D> t(new Texture2D());
  t->surface_ = converted;
  t->width_ = converted->w;
  t->height_ = converted->h;
  t->key_ = std::move(key);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::createWithData(const std::uint8_t* data, std::size_t size, std::string key) {
  return createWithSurface(imageload::fromBytes(data, size), std::move(key));
}

std::shared_ptr<Texture2D> Texture2D::createWithFileSurface(SDL_Surface* surface, std::string path) {
  // The path is copied for the key here and moved into file_ only afterwards. Setting file_ is
  // what makes canRemake true, and so lets the surface go after upload.
  auto t = createWithSurface(surface, path);
  if (t) t->file_ = std::move(path);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::createWithRedraw(SDL_Surface* surface, std::function<SDL_Surface*()> redraw) {
  auto t = createWithSurface(surface);
  if (t) t->redraw_ = std::move(redraw);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::createWithFileTexture(SDL_Texture* texture, std::uint64_t generation,
                                                            std::string path, bool opaque) {
  if (!texture) return nullptr;
  std::shared_ptr<Texture2D> t(new Texture2D());
  // No surface exists on this route, so the size comes from the texture itself. getSurface later
  // compares pixels read from the file with this size.
  SDL_QueryTexture(texture, nullptr, nullptr, &t->width_, &t->height_);
  t->texture_ = texture;
  t->generation_ = generation;
  t->key_ = path;
  t->file_ = std::move(path);
  t->opaque_ = opaque;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Agrees with the initial value of linear_, which is true.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return t;
}

SDL_Surface* Texture2D::getSurface() {
  if (!surface_ && canRemake()) {
    // A file takes precedence over redraw_. When neither yields pixels surface_ stays null, and
    // the next call tries again.
    SDL_Surface* s = !file_.empty() ? imageload::fromFile(file_).surface : imageload::toEngineFormat(redraw_());
    // The file changed size since: the texture keeps what it was made of.
    if (s && (s->w != width_ || s->h != height_)) {
      SDL_FreeSurface(s);
      s = nullptr;
    }
    surface_ = s;
  }
  return surface_;
}

Texture2D::~Texture2D() {
  // The renderer frees its copies when it goes; free ours only while the
  // renderer that made it still lives.
  if (texture_ && generation_ != 0 && generation_ == Renderer::liveGeneration()) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Texture2D::setLinearFilter(bool linear) {
  // Remembered even without a texture, so that a copy made later gets the same filter.
  linear_ = linear;
  if (texture_) SDL_SetTextureScaleMode(texture_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { defaultFormat() = format; }
Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return defaultFormat(); }

SDL_Texture* Texture2D::getSDLTexture(SDL_Renderer* renderer, std::uint64_t generation) {
  if (!renderer) return nullptr;
  if (texture_ && generation_ == generation) {
    // Pixels read again for a copy go once the copy is made.
    if (surface_ && canRemake()) {
      SDL_FreeSurface(surface_);
      surface_ = nullptr;
    }
    return texture_;
  }
  // On success surface_ is filled, which the upload and the opacity check below rely on.
  if (!getSurface()) return nullptr;
  texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
  // A failed upload leaves a null texture and generation 0. The surface is kept in that case, so
  // the next call can try the upload again.
  generation_ = texture_ ? generation : 0;
  // Must run before the surface is freed below, because it reads the pixels.
  opaque_ = texture_ && imageload::allOpaque(surface_->pixels, surface_->w, surface_->h, surface_->pitch);
  if (texture_) {
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The renderer holds the pixels now; the file or the redraw gives them
    // again.
    if (canRemake()) {
      SDL_FreeSurface(surface_);
      surface_ = nullptr;
    }
  }
  return texture_;
}

}  // namespace engine
