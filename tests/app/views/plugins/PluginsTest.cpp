// The audio, particle-pool and radio plug-ins.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/components/GameObject.h"
#include "app/utilities/AudioHelper.h"
#include "app/utilities/mRadioGroup.h"
#include "app/views/kit/mObjectPool.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginParticlePool.h"
#include "app/views/plugins/pluginRadio.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "support/EngineFixture.h"
#include "support/GameLog.h"
#include "support/RecordingAudio.h"

namespace {

// An object with no behaviour of its own: whatever call() reaches on it comes from the plug-ins
// the test attached.
class Host : public GameObject {};

// --- audio -------------------------------------------------------------------

class AudioPluginTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The voice exists in both formats, so the platform decides which is played and not which file
    // happens to be there. The music exists as m4a only.
    tmp_.write("pkg/music/davuduzi8.aac", "a");
    tmp_.write("pkg/music/davuduzi8.m4a", "m");
    tmp_.write("pkg/music/main.m4a", "m");
    tmp_.write("pkg/sfx/click.wav", "w");
    engine::FileUtils::getInstance()->setSearchPaths({tmp_.file("pkg/")});
    rec_ = testsupport::recordGameAudio();
  }
  void TearDown() override {
    engine::audio::setBackend(nullptr);
    EngineTest::TearDown();
  }
  std::string pkg(const std::string& name) { return tmp_.file("pkg/" + name); }
  engine::audio::RecordingBackend* rec_ = nullptr;
};

TEST_F(AudioPluginTest, VoicesResolveToThePlatformsExtension) {
  struct Case {
    engine::platform::Kind kind;
    std::string file;
  };
  for (const Case& c : {Case{engine::platform::Kind::Android, "music/davuduzi8.aac"},
                        Case{engine::platform::Kind::IPhone, "music/davuduzi8.m4a"},
                        Case{engine::platform::Kind::Other, "music/davuduzi8.m4a"}}) {
    SCOPED_TRACE(c.file);
    engine::platform::setCurrent(c.kind);
    // Each platform is compared with an exact list, so calls of the previous round must go first.
    rec_->calls.clear();
    // A fresh plug-in is needed for each platform, made after setCurrent, since one that has
    // already chosen would keep its extension.
    pluginAudio audio;  // the extension is chosen on first use
    audio.playEffect("davuduzi8");
    audio.preloadEffect("davuduzi8");
    EXPECT_EQ(rec_->calls, (std::vector<std::string>{"playEffect " + pkg(c.file), "preloadEffect " + pkg(c.file)}));
  }
}

TEST_F(AudioPluginTest, MusicLoopsUnlessToldOtherwiseAndMissingNamesAreReported) {
  testsupport::GameLog log(tmp_.file("log"));
  Host host;
  host.addComponent(pluginAudio::kName);
  host.call("playMusic", std::string("main"), false);
  host.call("playMusic", std::string("main"));
  // The flag loops only when it is left out or is a real true. The integer 1 is not converted, so
  // the music plays once.
  host.call("playMusic", std::string("main"), 1);               // any other value: once
  host.call("playMusic", std::string("music/main.m4a"), true);  // a full file name
  host.call("playEffect", std::string("sfx/click.wav"));
  // Each playMusic first stops and releases the running track, so it records two calls; an effect
  // records one and leaves the music alone.
  EXPECT_EQ(rec_->calls, (std::vector<std::string>{"stopMusic release", "playMusic " + pkg("music/main.m4a") + " once",
                                                   "stopMusic release", "playMusic " + pkg("music/main.m4a") + " loop",
                                                   "stopMusic release", "playMusic " + pkg("music/main.m4a") + " once",
                                                   "stopMusic release", "playMusic " + pkg("music/main.m4a") + " loop",
                                                   "playEffect " + pkg("sfx/click.wav")}));

  rec_->calls.clear();
  log.clear();
  host.call("playMusic", std::string("nothing"));
  host.call("playMusicIfNotPlaying", std::string("nothing"));
  // Asking to play missing music is silent in both forms. Of the music calls, only the preload
  // further down reports the missing file.
  EXPECT_TRUE(log.lines().empty());
  host.call("playEffect", std::string("nothing"));
  host.call("preloadEffect", std::string("nothing"));
  host.call("preloadMusic", std::string("nothing"));
  EXPECT_TRUE(rec_->calls.empty());
  // An absent effect is noted once a run, at debug level: the package has no
  // voices by design.
  EXPECT_EQ(log.count("pluginAudio::effect not exists!\",\"nothing\""), 1);
  // Equal counts mean that no debug line came from anything else. The single warning is the one
  // for the missing music.
  EXPECT_EQ(log.count("QV_D|"), log.count("pluginAudio::effect not exists!"));
  EXPECT_EQ(log.count("QV_W|"), 1);
  EXPECT_EQ(log.count("pluginAudio::music not exists!\",\"nothing\""), 1);
  host.call("playEffect", std::string("nothing"));
  host.call("playEffect", std::string("nothing else"));
  // The closing quote in the searched text matters: without it, the line for "nothing else" would
  // be counted here as well.
  EXPECT_EQ(log.count("pluginAudio::effect not exists!\",\"nothing\""), 1);
  EXPECT_EQ(log.count("pluginAudio::effect not exists!\",\"nothing else\""), 1);

  // The facade's switches hold.
  AudioHelper::enableEffect(false);
  // This voice is in the package, so silence can only come from the switch and not from a missing
  // file.
  host.call("playEffect", std::string("davuduzi8"));
  EXPECT_TRUE(rec_->calls.empty());
}

// --- particle pool -------------------------------------------------------------

class ParticlePoolTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = runScene();
    plugin_ = static_cast<pluginParticlePool*>(host_.addComponent(pluginParticlePool::kName));
  }
  void TearDown() override {
    // One test has already removed the plug-in by the time this runs, so removing an absent one
    // must do nothing.
    host_.removeComponent(pluginParticlePool::kName);
    EngineTest::TearDown();
  }
  Host host_;
  pluginParticlePool* plugin_ = nullptr;
  engine::Scene* scene_ = nullptr;
};

// Empties a pool of 16 and asks once more: the seventeenth particle is made on demand, so in-use
// reaches 17 where a fixed pool would run dry.
TEST_F(ParticlePoolTest, HandsOutPreloadedParticlesThenGrows) {
  host_.call("initParticlePool", 16, std::string("flower_0"));
  auto* pool = plugin_->pool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->availCount(), 16u);
  std::vector<std::shared_ptr<engine::ParticleSystem>> out;
  for (int i = 0; i < 16; ++i) out.push_back(host_.call<std::shared_ptr<engine::ParticleSystem>>("createParticle"));
  EXPECT_EQ(pool->availCount(), 0u);
  EXPECT_EQ(out[3]->getFile(), "particles/flower_0.plist");
  auto extra = plugin_->createParticle();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(pool->inuseCount(), 17u);
  for (auto& p : out) EXPECT_NE(p, extra);

  // Defaults: no count, no name.
  host_.call("initParticlePool");
  EXPECT_EQ(plugin_->particleName(), "flower_7");
  EXPECT_EQ(plugin_->pool()->availCount(), 0u);
  EXPECT_EQ(plugin_->createParticle()->getFile(), "particles/flower_7.plist");
}

TEST_F(ParticlePoolTest, AFinishedParticleComesBackAndRunsAgain) {
  plugin_->initParticlePool(1, "flower_4");
  auto* pool = plugin_->pool();
  auto p = plugin_->createParticle();
  scene_->addChild(p);
  // Four seconds of frames, enough for the effect to run out and take itself off the scene.
  tick(0.1f, 40);
  EXPECT_EQ(p->getParent(), nullptr);  // removed itself when finished
  // A returned particle counts as backup, not as available, which is the count of preloaded ones
  // not yet handed out.
  EXPECT_EQ(pool->backupCount(), 1u);
  EXPECT_TRUE(p->isActive());  // restarted for the next use

  auto again = plugin_->createParticle();
  // The pool hands back the very same object, which is why it must have been restarted on its
  // return.
  EXPECT_EQ(again, p);
  scene_->addChild(again);
  tick(0.1f, 2);
  EXPECT_GT(again->getParticleCount(), 0);  // it emits again
  tick(0.1f, 40);
  EXPECT_EQ(again->getParent(), nullptr);
  EXPECT_EQ(pool->backupCount(), 1u);
}

TEST_F(ParticlePoolTest, AParticleLeftOnACoveredParentIsDetachedWhenHandedOut) {
  plugin_->initParticlePool(0, "");
  auto board = engine::Node::create();
  scene_->addChild(board);
  auto p = plugin_->createParticle();
  board->addChild(p);
  // The test still holds the board, so the particle keeps its parent even though it has left the
  // scene. Leaving the scene is enough to put it back in the pool.
  board->removeFromParent();  // the board leaves the scene with its particle
  EXPECT_EQ(plugin_->pool()->backupCount(), 1u);
  auto again = plugin_->createParticle();
  EXPECT_EQ(again, p);
  // A node can have one parent only, so a particle handed out while still on the old board could
  // not be added elsewhere.
  EXPECT_EQ(again->getParent(), nullptr);
  // Reuse must not count the particle twice: it moved from backup to in use, so the count is 1 and
  // not 2.
  EXPECT_EQ(plugin_->pool()->inuseCount(), 1u);
}

TEST_F(ParticlePoolTest, UnbindingReleasesTheParticles) {
  plugin_->initParticlePool(3, "flower_7");
  auto shown = plugin_->createParticle();
  scene_->addChild(shown);
  // The test keeps no share in this particle, so the pool is its only owner and clearing the pool
  // must destroy it.
  std::weak_ptr<engine::ParticleSystem> spare = plugin_->createParticle();
  host_.removeComponent(pluginParticlePool::kName);
  EXPECT_TRUE(spare.expired());
  ASSERT_EQ(shown->getParent(), scene_);
  shown->removeFromParent();  // leaves after the pool was cleared: left alone
  // With the scene's share gone, one owner is left, the test itself. A pool that took the particle
  // back after being cleared would make it 2.
  EXPECT_EQ(shown.use_count(), 1);
}

// --- radio ---------------------------------------------------------------------

class RadioPluginTest : public ::testing::Test {
 protected:
  using Heard = std::tuple<std::string, bool, std::optional<bool>>;
  void SetUp() override {
    group_ = mRadioGroup::create();
    for (int i = 0; i < 3; ++i) {
      // Held by pointer so that a host keeps its address when the vector grows.
      hosts_.push_back(std::make_unique<Host>());
      auto& h = *hosts_.back();
      h.addComponent(pluginRadio::kName);
      h.call("setRadioGroup", group_);
      h.call("setRadioTag", nlohmann::json(std::string("m").append(std::to_string(i))));
      h.call("addRadioWatcher",
             pluginRadio::Watcher([this](bool on, std::optional<bool> prev, const nlohmann::json& tag) {
               heard_.emplace_back(tag.get<std::string>(), on, prev);
             }));
    }
  }
  pluginRadio* radio(int i) { return hosts_[static_cast<std::size_t>(i)]->component<pluginRadio>(); }
  std::shared_ptr<mRadioGroup> group_;
  std::vector<std::unique_ptr<Host>> hosts_;
  std::vector<Heard> heard_;
};

TEST_F(RadioPluginTest, OthersHearOfTheirDeselectionFirst) {
  hosts_[1]->call("setRadioSelected", true);
  // Selecting m1 first sets the others to false, in the order they joined, and m1 hears last. The
  // first setting counts as a change even to false, so m0 and m2 are told with an empty previous
  // state.
  EXPECT_EQ(heard_,
            (std::vector<Heard>{{"m0", false, std::nullopt}, {"m2", false, std::nullopt}, {"m1", true, std::nullopt}}));
  heard_.clear();
  hosts_[1]->call("setRadioSelected", true);  // no change: nobody hears
  EXPECT_TRUE(heard_.empty());
  EXPECT_TRUE(hosts_[1]->call<bool>("isRadioSelected"));
  EXPECT_FALSE(hosts_[0]->call<bool>("isRadioSelected"));

  group_->broadcast("m2");
  // m0 was already false and hears nothing; only the two members whose state changes are told,
  // again the deselected one first.
  EXPECT_EQ(heard_, (std::vector<Heard>{{"m1", false, true}, {"m2", true, false}}));
  EXPECT_EQ(hosts_[2]->call<nlohmann::json>("getRadioTag"), "m2");
}

TEST_F(RadioPluginTest, FirstDeselectionIsAChangeAndALaterWatcherReplacesTheFirst) {
  radio(0)->setRadioSelected(false);
  EXPECT_EQ(heard_, (std::vector<Heard>{{"m0", false, std::nullopt}}));
  // The first false replaced an unset state and was heard; the same value again is no change, so
  // the list stays at one entry.
  radio(0)->setRadioSelected(false);
  EXPECT_EQ(heard_.size(), 1u);
  EXPECT_FALSE(radio(1)->isRadioSelected());  // unset counts as not selected

  int second = 0;
  radio(0)->addRadioWatcher([&](bool, std::optional<bool>, const nlohmann::json&) { ++second; });
  // Reaches the whole group: m1 and m2 go from unset to false and add two entries to the one
  // already there, while m0 reports to its new watcher only.
  radio(0)->setRadioSelected(true);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(heard_.size(), 3u);  // m1 and m2 deselected, m0's first watcher gone

  // A member of no group is still selectable on its own.
  Host loner;
  loner.addComponent(pluginRadio::kName);
  loner.call("setRadioSelected", true);
  EXPECT_TRUE(loner.call<bool>("isRadioSelected"));
}

}  // namespace
