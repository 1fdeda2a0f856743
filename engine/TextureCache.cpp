/*
 * Maps full paths, or keys given to addTexture, to shared textures. A synchronous load looks in
 * the map, then streams cached pixels onto the renderer, and last decodes the file. An
 * asynchronous one passes from queue_ through a worker to done_, and processAsyncResults turns it
 * into a texture and calls back. The mutex guards the queues, counters and cancelled handles;
 * textures_ is not touched by the workers, so the methods that use it belong on one thread.
 */
#include "engine/TextureCache.h"

#include <algorithm>

#include <SDL.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ImageLoad.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
  static TextureCache* instance = new TextureCache();
  return instance;
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that a worker which has just tested its wait condition cannot miss
    // the wake-up.
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

std::string TextureCache::keyFor(const std::string& name) const {
  return FileUtils::getInstance()->fullPathForFilename(name);
}

TexturePtr TextureCache::fromCacheOntoRenderer(const std::string& path) {
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (!renderer || !renderer->getSDLRenderer()) return nullptr;
  bool opaque = false;
  SDL_Texture* t = imageload::textureFromCache(path, renderer->getSDLRenderer(), &opaque);
  return t ? Texture2D::createWithFileTexture(t, renderer->getGeneration(), path, opaque) : nullptr;
}

TexturePtr TextureCache::addImage(const std::string& name) {
  std::string path = keyFor(name);
  if (path.empty()) {
    log::warn("image not found: " + name);
    return nullptr;
  }
  // The lookup uses the resolved path, so different names that resolve to one file share one
  // texture.
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  if (TexturePtr onRenderer = fromCacheOntoRenderer(path)) {
    textures_[path] = onRenderer;
    return onRenderer;
  }
  const imageload::FromFile loaded = imageload::fromFile(path);
  if (!loaded.read) {
    log::warn("image unreadable: " + path);
    return nullptr;
  }
  TexturePtr t = Texture2D::createWithFileSurface(loaded.surface, path);
  if (!t) {
    log::warn("image broken (not a PNG or JPEG, or truncated): " + path);
    return nullptr;
  }
  textures_[path] = t;
  return t;
}

int TextureCache::addImageAsync(const std::string& name, Callback callback) {
  std::string path = keyFor(name);
  std::lock_guard lock(mutex_);
  // Counts the request until processAsyncResults takes it up, not just until a worker finishes it.
  // waitForPendingLoads depends on this.
  ++inFlight_;
  const int handle = nextHandle_++;
  // A second request for a file still being loaded is not caught here. It is decoded too, and
  // processAsyncResults then frees its surface and hands out the texture already stored.
  if (path.empty() || textures_.count(path)) {
    // Missing or already loaded: reported at the next tick without the worker.
    Result r;
    r.handle = handle;
    r.name = name;
    r.path = path;
    r.callback = std::move(callback);
    done_.push_back(std::move(r));
    idle_.notify_all();
    return handle;
  }
  queue_.push_back({handle, name, path, std::move(callback)});
  // Threads start on demand: the first two queued requests start one each, and later requests
  // share them.
  if (threads_.size() < kWorkers) threads_.emplace_back([this] { worker(); });
  wake_.notify_one();
  return handle;
}

void TextureCache::cancelAsync(int handle) {
  std::lock_guard lock(mutex_);
  cancelled_.push_back(handle);
}

void TextureCache::worker() {
  for (;;) {
    Request req;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      // The request is moved out under the lock, and the slow reading below runs without it, so
      // the other worker and the main thread are not held up.
      req = std::move(queue_.front());
      queue_.pop_front();
    }
    Result r;
    r.handle = req.handle;
    r.name = std::move(req.name);
    r.path = std::move(req.path);
    r.callback = std::move(req.callback);
    // Cached pixels go straight onto the renderer on the main thread.
    const imageload::FromFile loaded = imageload::fromFile(r.path, false);
    r.read = loaded.read;
    r.surface = loaded.surface;
    // Tells two null surfaces apart: a file whose pixels wait in the cache, and a file that was
    // read but did not decode. The second is reported as broken.
    r.cached = loaded.cached && !loaded.surface;
    {
      std::lock_guard lock(mutex_);
      done_.push_back(std::move(r));
    }
    idle_.notify_all();
  }
}

void TextureCache::processAsyncResults() {
  std::vector<Result> ready;
  {
    std::lock_guard lock(mutex_);
    if (done_.empty()) return;
    // Taking the whole batch lets the loop run unlocked. Results that arrive during the loop,
    // including those of requests made by a callback, wait for the next call.
    ready.swap(done_);
  }
  for (Result& r : ready) {
    TexturePtr t;
    if (r.path.empty()) {
      log::warn("image not found: " + r.name);
    } else if (auto it = textures_.find(r.path); it != textures_.end()) {
      t = it->second;
      if (r.surface) SDL_FreeSurface(r.surface);
    } else if (!r.read) {
      log::warn("image unreadable: " + r.path);
    } else if (r.cached) {
      t = fromCacheOntoRenderer(r.path);
      // Without a renderer or a good cached copy, the file is read on this thread instead.
      if (!t) t = Texture2D::createWithFileSurface(imageload::fromFile(r.path).surface, r.path);
      if (t) {
        textures_[r.path] = t;
      } else {
        log::warn("image broken (not a PNG or JPEG, or truncated): " + r.path);
      }
    } else {
      t = Texture2D::createWithFileSurface(r.surface, r.path);
      if (t) {
        textures_[r.path] = t;
      } else {
        log::warn("image broken (not a PNG or JPEG, or truncated): " + r.path);
      }
    }
    bool cancelled = false;
    {
      // Cancellation is checked just before each callback, so a callback can still cancel a later
      // request of the same batch.
      std::lock_guard lock(mutex_);
      --inFlight_;
      auto c = std::find(cancelled_.begin(), cancelled_.end(), r.handle);
      if (c != cancelled_.end()) {
        cancelled = true;
        cancelled_.erase(c);
      }
    }
    // Called with the mutex released, because a callback may call addImageAsync or cancelAsync,
    // which lock it.
    if (r.callback && !cancelled) r.callback(t);
  }
}

void TextureCache::waitForPendingLoads() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, as a worker may still be decoding. With three requests in flight
  // and two results in done_, 2 >= 3 fails and the wait goes on. The results are left for
  // processAsyncResults to deliver.
  idle_.wait(lock, [this] { return queue_.empty() && done_.size() >= inFlight_; });
}

std::size_t TextureCache::pendingAsyncCount() const {
  std::lock_guard lock(mutex_);
  return inFlight_;
}

void TextureCache::addTexture(const std::string& key, TexturePtr texture) {
  if (!key.empty() && texture) textures_[key] = std::move(texture);
}

TexturePtr TextureCache::getTextureForKey(const std::string& name) const {
  // The name is tried as it stands first, since keys given to addTexture need not be file paths.
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  std::string path = keyFor(name);
  if (path.empty()) return nullptr;
  it = textures_.find(path);
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(const Texture2D* texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second.get() == texture) {
      textures_.erase(it);
      return;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& name) {
  if (textures_.erase(name)) return;
  std::string path = keyFor(name);
  if (!path.empty()) textures_.erase(path);
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of 1 is the map's own reference.
    if (it->second.use_count() == 1) {
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
