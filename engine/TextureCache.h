#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Texture2D.h"

struct SDL_Surface;

namespace engine {

// The images of the app package, loaded once and shared.
//
// Synchronous loads return the texture or nullptr (a missing or unreadable
// file, logged as a warning); the caller decides what to show instead.
// Asynchronous loads read and decode on worker threads (kWorkers of them, so
// two large pictures decode side by side) and report on the main thread, in
// Director::tick, in the order they finish: every request gets exactly one callback,
// with nullptr when the file is missing or broken, so no loading screen
// waits forever.
class TextureCache {
 public:
  using Callback = std::function<void(TexturePtr texture)>;

  static TextureCache* getInstance();

  // name: a package name (through FileUtils) or a full path.
  TexturePtr addImage(const std::string& name);
  // Returns a handle (> 0) for cancelAsync.
  int addImageAsync(const std::string& name, Callback callback);
  // The request's callback will not be called (an owner that goes away
  // cancels its loads); the image still enters the cache.
  void cancelAsync(int handle);
  // Adds an already made texture under a key.
  void addTexture(const std::string& key, TexturePtr texture);
  // The cached texture for a name or full path, else nullptr.
  TexturePtr getTextureForKey(const std::string& name) const;

  void removeTexture(const Texture2D* texture);
  void removeTextureForKey(const std::string& name);
  // Drops textures nobody but the cache holds.
  void removeUnusedTextures();
  void removeAllTextures();
  std::size_t getTextureCount() const { return textures_.size(); }

  // Delivers finished asynchronous loads (called by Director::tick).
  void processAsyncResults();
  // Blocks until the worker has finished every queued request (tests and
  // loading screens that want a deterministic point; no time passes).
  void waitForPendingLoads();
  std::size_t pendingAsyncCount() const;

 private:
  TextureCache();
  ~TextureCache();
  std::string keyFor(const std::string& name) const;
  // The cached pixels of a file streamed onto the running renderer, or
  // nullptr (no renderer, no good cached copy).
  TexturePtr fromCacheOntoRenderer(const std::string& path);
  void worker();

  struct Request {
    int handle = 0;
    std::string name;
    std::string path;  // empty: missing
    Callback callback;
  };
  struct Result {
    int handle = 0;
    std::string name;
    std::string path;
    Callback callback;
    SDL_Surface* surface = nullptr;  // decoded by the worker
    bool read = false;
    bool cached = false;  // the pixel cache holds it; not read yet
  };

  std::unordered_map<std::string, TexturePtr> textures_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Request> queue_;
  std::vector<Result> done_;
  std::size_t inFlight_ = 0;
  int nextHandle_ = 1;
  std::vector<int> cancelled_;
  static constexpr std::size_t kWorkers = 2;
  std::vector<std::thread> threads_;
  bool stop_ = false;
};

}  // namespace engine
