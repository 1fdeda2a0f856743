/*
 * Covers the running scene while resources load, and normally runs the callback once both the real
 * loads and a short timed count have ended. On its first entry the layer starts a per-frame check,
 * the ticker and the loads: load reports lead to loadingDone_, the ticker sets actionDone_, and
 * the check waits for both. Subclasses supply the lists of names, which the helpers in the lower
 * half assemble from a mode number. Sounds are requested but not counted, so only images and
 * sheets move the real percentage.
 */
#include "app/views/layers/uiLoading.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <fmt/format.h>

#include "app/configs/kvq.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/plugins/pluginAudio.h"
#include "engine/Random.h"

// --- the layer -----------------------------------------------------------------

uiLoading::uiLoading(nlohmann::json options, std::function<void()> cbOnDone)
    : options_(std::move(options)), cbOnDone_(std::move(cbOnDone)) {}

void uiLoading::afterCreate() {
  QVView::afterCreate();
  // Has to be in place before onEnter, because _load issues the preloadEffect and preloadMusic
  // calls.
  addComponent(pluginAudio::kName);
}

std::optional<LoadingResources> uiLoading::_getResourcesToLoad() { return LoadingResources{}; }

std::vector<std::string> uiLoading::_getResourcesLevelUis() { return uifunc::getLevelUiImageList(); }

void uiLoading::onEnter() {
  QVView::onEnter();
  if (entered_) return;  // built once, even when the scene is covered and shown again
  entered_ = true;
  const engine::Size size = getContentSize();

  // Nothing below the layer takes a touch while it shows.
  qv::ui::addToCenter(qv::ui::newButtonForSize(size), this);

  // Reports once, on the first frame on which both halves have finished. A
  // callback of this node: it stops when the node goes.
  schedule([this](float) { checkDone(); });

  qv::ui::addToCenter(uifunc::shallowFilledSprite(size), this);
  auto lantern = qv::ui::newSprite("loading/gongdeng");
  qv::ui::addToCenter(lantern, this);
  qv::ui::addToRelAp(qv::ui::newSprite("loading/logo_yinzhang"), lantern.get(), {0, 0}, engine::Vec2{0, 0}, {70, 130});
  qv::ui::LabelParams p;
  p.text = "";
  p.font = kvq::FONT_YUES;
  p.size = 30;
  p.color = qv::color::c4b(0xAF3634);
  lblLoading_ = qv::ui::newTTFLabel(p);
  qv::ui::addToRelAp(lblLoading_, this, {0.5f, 1.f}, engine::Vec2{0.5f, 0.15f});

  // Comes after the label is made, since the first step writes its text at once. The ticker and
  // the load reports share that label, which shows whichever wrote last.
  startTicker();
  _load();
}

void uiLoading::setPercent(int percent) {
  if (lblLoading_) lblLoading_->setString(fmt::format("加载{}%", percent));
}

void uiLoading::startTicker() {
  // With 4 steps the label gets 1, 26, 51 and 76, and the fourth step lifts the value to 101, cut
  // to 100, which ends the ticker. Starting at 1 rather than 0 means that rounding in 100 / steps
  // cannot leave the last sum just short of 100.
  tickerSteps_ = engine::random::uniformInt(4, 8);
  tickerLeft_ = tickerSteps_;
  tickerValue_ = 1.0;
  // The first step is taken here without waiting, so the timer has one fewer to do.
  tickerStep();
  if (tickerLeft_ > 0)
    schedule([this](float) { tickerStep(); }, kTickerStep, static_cast<unsigned>(tickerLeft_), kTickerStep);
}

void uiLoading::tickerStep() {
  // Makes any timer call after the last step harmless.
  if (tickerLeft_ <= 0) return;
  --tickerLeft_;
  setPercent(static_cast<int>(std::floor(tickerValue_)));
  tickerValue_ = std::min(100.0, tickerValue_ + 100.0 / tickerSteps_);
  if (tickerValue_ >= 100.0) actionDone_ = true;
}

void uiLoading::checkDone() {
  // An unset loadingDone_ counts as not finished. isDone_ is raised before the callback, so the
  // check, which goes on running each frame, cannot report again.
  if (loadingDone_.value_or(false) && actionDone_ && !isDone_) {
    isDone_ = true;
    _onLoadingDone();
  }
}

void uiLoading::_load() {
  const std::string cname = hostClassName();
  qv::log::debugf("%s::_load", cname);
  auto res = _getResourcesToLoad();
  if (!res) {
    qv::log::debugf("%s::_load - no resource to load", cname);
    // loadingDone_ stays unset on this path, and isDone_ keeps the check scheduled in onEnter from
    // reporting a second time. The callback runs while onEnter is still on the stack.
    isDone_ = true;
    _onLoadingDone();
    return;
  }
  // The full count is fixed before the first request, so a report that arrives at once is not
  // mistaken for the last one. A name listed twice is counted twice and requested twice, which
  // keeps the two numbers in step.
  totalnum_ = static_cast<int>(res->png.size() + res->plist.size());
  loadednum_ = 0;
  for (const auto& e : res->effect) {
    qv::log::debugf("%s::_load - load effect [%s]", cname, e);
    call("preloadEffect", e);
  }
  for (std::string m : res->music) {
    // The lists carry the folder but the preload call gets the bare name: "music/main" becomes
    // "main". m is a copy, so the list is left as it was.
    for (std::size_t at; (at = m.find("music/")) != std::string::npos;) m.erase(at, 6);
    qv::log::debugf("%s::_load - load music [%s]", cname, m);
    call("preloadMusic", m);
  }
  if (totalnum_ == 0) {
    // Nothing to wait for: the ticker alone decides.
    loadingDone_ = true;
    return;
  }
  // A load may finish after the layer has gone; its report is then dropped.
  std::weak_ptr<engine::Node> weak = getPtr();
  auto report = [weak] {
    if (auto self = weak.lock()) static_cast<uiLoading*>(self.get())->_onLoadingUpdated();
  };
  for (const auto& png : res->png) {
    qv::log::debugf("%s::_load - load png [%s]", cname, png);
    qv::ui::loadImage(png, [report](engine::TexturePtr) { report(); });
  }
  for (const auto& plist : res->plist) {
    qv::log::debugf("%s::_load - load plist [%s]", cname, plist);
    qv::ui::addSpriteFrames(plist, std::nullopt, report);
  }
}

void uiLoading::_onLoadingUpdated() {
  ++loadednum_;
  qv::log::debugf("%s::_onLoadingUpdated:%d/%d", hostClassName(), loadednum_, totalnum_);
  // Whole-number division rounds down: 1 of 3 gives 33, and 100 appears only with the last report.
  if (totalnum_ > 0) setPercent(loadednum_ * 100 / totalnum_);
  if (loadednum_ >= totalnum_) loadingDone_ = true;
}

void uiLoading::_onLoadingDone() {
  qv::log::debugf("%s::_onLoadingDone", hostClassName());
  // A copy: the callback may replace the scene this layer is in.
  if (auto cb = cbOnDone_) cb();
}

// --- what the classes load ---------------------------------------------------------

namespace {

using Names = std::vector<std::string>;

// The two vectors must be different objects, as inserting a vector's own range into itself is
// undefined.
void add(Names& to, const Names& from) { to.insert(to.end(), from.begin(), from.end()); }
// Only the names not yet listed.
void addMissing(Names& to, const Names& from) {
  // The search covers names appended earlier in this same loop, so repeats inside from are dropped
  // too. The order of first appearance is kept.
  for (const auto& name : from)
    if (std::find(to.begin(), to.end(), name) == to.end()) to.push_back(name);
}

const Names kWK = {"cellBgWkNormal", "cellBgWkSkill"};
const Names kItemButtons = {"daoju/hdh_1", "daoju/hdh_2", "daoju/hm_1", "daoju/hm_2",
                            "daoju/jh_1",  "daoju/jh_2",  "daoju/ss_1", "daoju/ss_2"};
const Names kClouds = {"unlock/ending_unlocked_cloud_left", "unlock/ending_unlocked_cloud_right"};
const Names kNewLevel = {"unlock/dahuahua", "unlock/dashanzi", "unlock/shixinkuang", "unlock/xinguankajiesuo"};
const Names kJingles = {"intro_huangzi", "jiesuo_guanka", "unlock", "jiesuo_shenmo"};
const Names kContestMusic = {"music/zhousai", "music/jiqiaosai"};
// Copying an initializer_list does not copy its numbers; the rows of kGodModes refer to these
// arrays, which live as long as the program.
const std::initializer_list<int> kAllHalls = {0, 1, 2, 3, 4, 7, 9, 10, 11};
const std::initializer_list<int> kHallsFrom1 = {1, 3, 4, 7, 9, 10, 11};
const std::initializer_list<int> kHallsFrom2 = {2, 3, 4, 7, 9, 10, 11};

Names god(const std::string& c) {
  return {"unlock/godness_unlocked_" + c, "unlock/godness_unlocked", "unlock/godness_unlocked_flower"};
}
Names princess(const std::string& c) {
  return {"unlock/princess_unlocked_" + c, "unlock/princess_unlocked", "unlock/godness_unlocked_flower"};
}
Names halls(std::initializer_list<int> ks) {
  Names out;
  for (int k : ks) out.push_back(fmt::format("unlock/gongdian_{}", k));
  return out;
}
// c followed by a, 2a, 4a, ... up to b.
Names voices(const std::string& c, int a, int b) {
  Names out;
  // a must be at least 1, since doubling 0 would never pass b. For 8 and 1024 this gives eight
  // names, ending in 8, 16, 32 and so on up to 1024.
  for (int v = a; v <= b; v *= 2) out.push_back(c + std::to_string(v));
  return out;
}
Names sheets(std::initializer_list<int> modes) {
  Names out;
  // Modes 0, 9 and 12 give six names: the three tile sheets, then the three name card sheets.
  for (int m : modes) out.push_back(fmt::format("spsheet/{}", m));
  for (int m : modes) out.push_back(fmt::format("spsheet/namecard{}", m));
  return out;
}

// The images, sheets, effects and music particular to a mode.
LoadingResources modeResources(int mode) {
  LoadingResources r;
  // Modes 0 to 4, 6, 7, 10 and 11 share one shape: WK, a goddess, clouds,
  // halls, the new-level pictures, the character's voices and the jingles.
  struct GodMode {
    int mode;
    const char* god;
    std::initializer_list<int> halls;
    // The prefix of the voice files, kept apart from god because they can differ: mode 6 pairs the
    // picture of "davuduzi" with the voice "chuner".
    const char* voice;
    int from, to;
    // Whether both tracks of kContestMusic are loaded as well.
    bool contest;
  };
  static const GodMode kGodModes[] = {
      {0, "davuduzi", kHallsFrom2, "davuduzi", 8, 2048, true},
      {1, "anlingrong", kAllHalls, "anlingrong", 8, 2048, true},
      {2, "huafei", kHallsFrom1, "huafei", 8, 2048, true},
      {3, "meizhuang", kHallsFrom1, "meizhuang", 8, 2048, true},
      {4, "wenyuan", kAllHalls, "wenyuan", 8, 1024, true},
      {6, "davuduzi", kHallsFrom2, "chuner", 8, 2048, false},
      {7, "huanghou", kAllHalls, "huanghou", 8, 2048, true},
      {10, "yelanyi", kAllHalls, "yelanyi", 8, 2048, true},
      {11, "yuyinger", kAllHalls, "yuyinger", 2, 2048, true},
  };
  // A mode found in the table returns from inside the loop, so the switch below sees only the
  // modes that do not fit the shared shape.
  for (const auto& g : kGodModes) {
    if (g.mode != mode) continue;
    add(r.png, kWK);
    add(r.png, god(g.god));
    add(r.png, kClouds);
    if (mode == 7) add(r.png, {"levelui/biankuang", "levelui/icon_dangqianfenshu", "levelui/icon_zuigaofenshu"});
    add(r.png, halls(g.halls));
    add(r.png, kNewLevel);
    r.plist = sheets({mode});
    r.effect = voices(g.voice, g.from, g.to);
    add(r.effect, kJingles);
    if (g.contest) r.music = kContestMusic;
    return r;
  }
  switch (mode) {
    case 5:
      add(r.png, princess("davuduzi"));
      add(r.png, kClouds);
      r.plist = sheets({5});
      r.effect = voices("caoqinmo", 2, 1024);
      add(r.effect, kJingles);
      break;
    case 9:
      r.plist = sheets({9});
      r.effect = voices("huangzi", 8, 1024);
      add(r.effect, kJingles);
      break;
    case 12:
      add(r.png, princess("davuduzi"));
      add(r.png, kClouds);
      // This mode also needs the sheets of modes 0 and 9, and below it takes the voices of both
      // characters.
      r.plist = sheets({0, 9, 12});
      r.effect = voices("davuduzi", 8, 2048);
      add(r.effect, voices("huangzi", 8, 1024));
      add(r.effect, kJingles);
      break;
    case 13:
      r.png = {"long"};
      add(r.png, princess("anlingrong"));
      add(r.png, kClouds);
      r.plist = sheets({1, 9, 13});
      r.effect = voices("anlingrong", 8, 2048);
      add(r.effect, voices("huangzi", 8, 1024));
      add(r.effect, kJingles);
      break;
    case 14:
      add(r.png, kClouds);
      add(r.png, halls({0}));
      add(r.png, kNewLevel);
      r.plist = sheets({14});
      r.effect = {"xinshouyindao1", "xinshouyindao2", "xinshouyindao3", "xinshouyindao4", "jiesuo_guanka", "unlock"};
      break;
    // An unlisted mode gets four empty lists; uiLoadingGame still adds the images and the sheet
    // common to all modes.
    default: break;
  }
  return r;
}

}  // namespace

std::optional<LoadingResources> uiLoadingMain::_getResourcesToLoad() {
  LoadingResources r;
  r.png = {"weijiesuo", "pattern_sajinxuanzhi", "yekong"};
  add(r.png, _getResourcesLevelUis());
  r.plist = {"spsheet/shouye", "spsheet/shouye2", "spsheet/wkSelect"};
  r.effect = {"yindao_suiyuxuan", "yindao_jingrengong", "yindao_yangxindian", "yindao_biantainan",
              "yindao_lenggong",  "intro_meizhuang",    "intro_anlingrong",   "intro_huafei",
              "intro_huanghou",   "intro_huangzi",      "intro_meizhuang",    "intro_wenyuan",
              "intro_xinxiu",     "intro_yelanyi",      "intro_yuyinger",     "intro_davuduzi"};
  r.music = {"music/main"};
  return r;
}

uiLoadingGame::uiLoadingGame(int mode, nlohmann::json options, std::function<void()> cbOnDone)
    : uiLoading(std::move(options), std::move(cbOnDone)), mode_(mode) {
  // The parameter options has been moved from by now and hides the accessor of the same name,
  // hence this-> to read the copy held by the base.
  const auto& opts = this->options();
  // The key is tested first because reading a missing key from a const json object is undefined.
  // Without it conf_ stays null.
  if (opts.is_object() && opts.contains("conf")) conf_ = opts["conf"];
}

std::optional<LoadingResources> uiLoadingGame::_getResourcesToLoad() {
  LoadingResources r;
  r.png = {"levelui/gezi", "xian", "levelui/shan"};
  r.plist = {"spsheet/levelmenu"};
  LoadingResources own = modeResources(mode_);
  add(r.png, own.png);
  // The heads-up and its item buttons, so that building the scene decodes
  // nothing.
  addMissing(r.png, _getResourcesLevelUis());
  addMissing(r.png, kItemButtons);
  add(r.plist, own.plist);
  r.effect = std::move(own.effect);
  // A null row, a missing key, a value that is not text and an empty name all mean no music of the
  // level's own. Otherwise it goes ahead of the mode's tracks.
  if (conf_.is_object() && conf_.contains("music") && conf_["music"].is_string() &&
      !conf_["music"].get<std::string>().empty())
    r.music.push_back(conf_["music"].get<std::string>());
  add(r.music, own.music);
  return r;
}
