// A played game of mode 0: the real game scene with what the game's loading
// layer loads for it, off screen at 720 x 1280 on the software renderer,
// 2000 frames of 1/60 s with a fixed input, as a player plays: a swipe every
// 12 frames while no dialog stands (a dialog takes every touch), left, up,
// right and down in turn; a collection card that opens is claimed 90 frames
// later (a card without a reward is closed); from frames 400, 1000 and 1600
// on the restart confirmation opens, as the level menu opens it (so not
// under a card), and is turned down 150 frames later; a finished game shows
// its game-over dialog for 90 frames, then starts anew. Every frame is
// timed whole: the input handed to the scene (the model's step and its
// save), the tick and the drawing.
//   BM_PlayedGame/0   the saves synced on the main thread, the dialogs'
//                     panels masked through window-sized targets;
//   BM_PlayedGame/1   the game as it ships: the saves written and synced by
//                     the sync thread (a swipe that comes while the disk
//                     has not taken the last step's save is dropped), the
//                     panels clipped to their rectangle (or masked through
//                     targets of the panel's size).
// Counters: the median, 99th percentile and worst frame (ms), the frames
// over 16.7 ms, the median frames with a dialog (the confirmation or a
// card) open and without one, the longest handling of a swipe (its step and
// save), the swipes dropped while the disk had not taken the last step's
// save, and the fdatasync / fsync calls, positioned writes (the database
// file and its log) and image decodes made on the main thread after the
// first frame (counted at the system's and SDL_image's
// entry points, which this program takes over).
//   BM_VeilBlend/0..3 the first-start guide's veil drawn over the whole
//                     frame in four ways; "pixels_differing" compares each
//                     frame with the first.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/GameSceneWorld.h"

#include "app/libs/persistent/Connection.h"
#include "app/model/boards/mGame.h"
#include "app/model/services/SavePace.h"
#include "app/views/layers/uiPopDialog.h"
#include "app/views/layers/uiUnlockNormalIllustrated.h"
#include "app/views/scenes/play/GameSceneLinks.h"
#include "app/views/scenes/play/sGame.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/draw/ClippingNode.h"

namespace {

const std::thread::id gMainThread = std::this_thread::get_id();
std::atomic<long long> gMainSyncs{0}, gMainWrites{0}, gMainDecodes{0};

bool onMain() { return std::this_thread::get_id() == gMainThread; }

}  // namespace

// The system's syncs and positioned writes (the database's) and SDL_image's
// decode, counted on the main thread and handed on.
extern "C" int fdatasync(int fd) {
  if (onMain()) ++gMainSyncs;
  return static_cast<int>(syscall(SYS_fdatasync, fd));
}
extern "C" int fsync(int fd) {
  if (onMain()) ++gMainSyncs;
  return static_cast<int>(syscall(SYS_fsync, fd));
}
extern "C" ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t offset) {
  if (onMain()) ++gMainWrites;
  return static_cast<ssize_t>(syscall(SYS_pwrite64, fd, buf, n, offset));
}
extern "C" SDL_Surface* IMG_Load_RW(SDL_RWops* src, int freesrc) {
  using Load = SDL_Surface* (*)(SDL_RWops*, int);
  static const auto real = reinterpret_cast<Load>(dlsym(RTLD_NEXT, "IMG_Load_RW"));
  if (onMain()) ++gMainDecodes;
  return real(src, freesrc);
}

namespace {

constexpr int kFrames = 2000;
constexpr int kSwipeEvery = 12;
constexpr int kGameOverFrames = 90;
constexpr int kConfirmAt[] = {400, 1000, 1600};
constexpr int kConfirmFrames = 150;
constexpr int kCardFrames = 90;

// The played game, with its cards to claim and the restart confirmation to
// turn down.
struct World : benchsupport::GameSceneWorld {
  World() : GameSceneWorld("played_game_frames", benchsupport::MapArt::LoadedWithGame, 1) {}
  // The collection card standing in the scene, or null.
  uiUnlockNormalIllustrated* card() const {
    std::vector<engine::Node*> open{engine::Director::getInstance()->getRunningScene()};
    while (!open.empty()) {
      engine::Node* n = open.back();
      open.pop_back();
      if (auto* c = dynamic_cast<uiUnlockNormalIllustrated*>(n); c && !c->isClosing()) return c;
      for (const auto& child : n->getChildren()) open.push_back(child.get());
    }
    return nullptr;
  }
  void turnDownConfirm() {
    if (auto* confirm = dynamic_cast<uiPopDialog*>(scene->getChildByName("uiReplayConfirm"))) confirm->dismiss();
  }
};

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void BM_PlayedGame(benchmark::State& state) {
  const bool shipping = state.range(0) == 1;
  persistent::Connection::setSyncOnThread(shipping);
  engine::ClippingNode::setPanelSizedMasks(shipping);
  savePace::setGated(shipping);
  std::vector<double> ms, dialogMs, playMs;
  double worstSwipe = 0;  // the swipe's handling: the model's step and its save
  long long syncs = 0, writes = 0, decodes = 0, games = 0, dropped = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ms.clear();
    dialogMs.clear();
    worstSwipe = 0;
    playMs.clear();
    auto world = std::make_unique<World>();
    const long long syncs0 = gMainSyncs, writes0 = gMainWrites, decodes0 = gMainDecodes;
    state.ResumeTiming();
    const char* dirs[4] = {"l", "u", "r", "d"};
    int swipes = 0, overFor = 0, cardFor = 0, confirms = 0, confirmFor = -1;
    for (int f = 0; f < kFrames; ++f) {
      uiUnlockNormalIllustrated* card = world->card();
      cardFor = card ? cardFor + 1 : 0;
      const auto t0 = std::chrono::steady_clock::now();
      if (card && cardFor == kCardFrames) {
        if (card->content()->getChildByName("claimArea"))
          card->onClaim();
        else
          card->dismiss();
      }
      if (confirmFor < 0 && confirms < 3 && f >= kConfirmAt[confirms] && !card) {
        GameSceneLinks::openRestartConfirm(*world->scene, {});
        ++confirms;
        confirmFor = 0;
      } else if (confirmFor >= 0 && ++confirmFor == kConfirmFrames) {
        world->turnDownConfirm();
        confirmFor = -1;
      }
      // A standing dialog takes every touch: no swipe reaches the board then.
      if (card || confirmFor >= 0) {
        // the dialog waits for its answer
      } else if (world->scene->game->_gameOver()) {
        if (++overFor == kGameOverFrames) {
          world->newGame();
          overFor = 0;
          ++games;
        }
      } else if (f % kSwipeEvery == 0) {
        if (!savePace::readyForStep()) ++dropped;
        world->scene->onSwipe(dirs[swipes++ & 3], 1500.0);
        worstSwipe = std::max(worstSwipe,
                              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      }
      World::frame();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      (confirmFor >= 0 || card ? dialogMs : playMs).push_back(ms.back());
    }
    state.PauseTiming();
    syncs += gMainSyncs - syncs0;
    writes += gMainWrites - writes0;
    decodes += gMainDecodes - decodes0;
    world.reset();
    state.ResumeTiming();
  }
  persistent::Connection::setSyncOnThread(true);
  engine::ClippingNode::setPanelSizedMasks(true);
  savePace::setGated(false);
  state.counters["median_ms"] = percentile(ms, 0.5);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
  state.counters["frames_over_16.7ms"] =
      static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double v) { return v > 1000.0 / 60.0; }));
  state.counters["median_ms_dialog_open"] = percentile(dialogMs, 0.5);
  state.counters["median_ms_no_dialog"] = percentile(playMs, 0.5);
  state.counters["worst_swipe_ms"] = worstSwipe;
  state.counters["main_syncs"] = static_cast<double>(syncs);
  state.counters["main_writes"] = static_cast<double>(writes);
  state.counters["main_decodes"] = static_cast<double>(decodes);
  state.counters["games_over"] = static_cast<double>(games);
  state.counters["swipes_dropped_for_disk"] = static_cast<double>(dropped);
}
BENCHMARK(BM_PlayedGame)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// The veil alone over a frame of stripes: 0 black at alpha 153 as the
// renderer's quad (what the game drew), 1 a grey multiplied in as a quad,
// 2 black at 153 as SDL's rectangle fill, 3 the grey multiplied in as the
// renderer's rectangle fill (what the game draws now).
void BM_VeilBlend(benchmark::State& state) {
  auto* d = engine::Director::getInstance();
  d->reset();
  auto renderer = engine::Renderer::createOffscreen(720, 1280);
  d->setFrameSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
  d->setRenderer(renderer.get());
  renderer->render(*d, false);  // takes the frame's scale
  SDL_Renderer* r = renderer->getSDLRenderer();
  auto ground = [r] {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    for (int y = 0; y < 1280; y += 16) {
      SDL_SetRenderDrawColor(r, static_cast<Uint8>(y * 7), static_cast<Uint8>(255 - y), static_cast<Uint8>(y * 3), 255);
      const SDL_Rect band{0, y, 720, 16};
      SDL_RenderFillRect(r, &band);
    }
  };
  auto veil = [&](int way) {
    const engine::Rect whole{0, 0, 720, 1280};
    switch (way) {
      case 0: renderer->drawSolidRect({}, whole, {0, 0, 0, 153}); break;
      case 1: renderer->drawSolidRect({}, whole, {102, 102, 102, 255}, engine::BlendFunc::MULTIPLY); break;
      case 2:
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 153);
        SDL_RenderFillRect(r, nullptr);
        break;
      default: renderer->fillRect({}, whole, {102, 102, 102, 255}, engine::BlendFunc::MULTIPLY); break;
    }
  };
  auto frame = [&](int way) {
    ground();
    veil(way);
    std::vector<Uint32> px(720u * 1280u);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 720 * 4);
    return px;
  };
  const int way = static_cast<int>(state.range(0));
  const std::vector<Uint32> a = frame(0), b = frame(way);
  long long differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differing += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
  ground();
  for (auto _ : state) veil(way);
  state.counters["pixels_differing"] = static_cast<double>(differing);
  d->reset();
}
BENCHMARK(BM_VeilBlend)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
