/*
 * Turns each play or preload request into a path through resolve() and hands it to AudioHelper;
 * the stop calls go there directly. The extension is kept per instance, while the set of missing
 * effects is shared by all instances. A name without a file is logged once for effects, at every
 * call for preloadMusic(), and not at all for the two calls that play music.
 */
#include "app/views/plugins/pluginAudio.h"

#include <set>

#include <fmt/format.h>

#include "app/utilities/AudioHelper.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/qvPlatform.h"

pluginAudio::pluginAudio() {
  defineMethod("playMusicIfNotPlaying", this, &pluginAudio::playMusicIfNotPlaying);
  defineMethod("preloadMusic", this, &pluginAudio::preloadMusic);
  defineMethod("playMusic", this, &pluginAudio::playMusic);
  defineMethod("stopMusic", this, &pluginAudio::stopMusic);
  defineMethod("playEffect", this, &pluginAudio::playEffect);
  defineMethod("stopAllEffects", this, &pluginAudio::stopAllEffects);
  defineMethod("preloadEffect", this, &pluginAudio::preloadEffect);
}

QV_REGISTER_COMPONENT(pluginAudio)

namespace {
// The voices are left out of the desktop package by design: each absent
// effect is noted once, for developers.
std::set<std::string>& notedEffects() {
  static std::set<std::string> noted;
  return noted;
}
void noteAbsentEffect(const std::string& name) {
  // insert() reports true only for a new name, so repeats stay quiet.
  if (notedEffects().insert(name).second) qv::log::debug("pluginAudio::effect not exists!", name);
}
}  // namespace

void pluginAudio::forgetNotedEffects() { notedEffects().clear(); }

const std::string& pluginAudio::postfix() {
  if (!postfix_) postfix_ = qv::platform::isAndroid() ? "aac" : "m4a";
  return *postfix_;
}

std::optional<std::string> pluginAudio::resolve(const std::string& name) {
  // Without this test an empty name would be looked up as "music/.m4a" and then as an empty path.
  if (name.empty()) return std::nullopt;
  // The short form wins: off Android "click.mp3" is tried as "music/click.mp3.m4a" before being
  // tried as it stands.
  if (auto full = qv::platform::fullPathForFilename(fmt::format("music/{}.{}", name, postfix()))) return full;
  return qv::platform::fullPathForFilename(name);
}

void pluginAudio::playMusic(const std::string& name, std::any loop) {
  auto path = resolve(name);
  if (!path) return;
  // No argument means loop. A bool then decides for itself, and a value of another type, even the
  // int 1, leaves this false and plays once.
  bool looping = !loop.has_value();
  if (auto* b = std::any_cast<bool>(&loop)) looping = *b;
  AudioHelper::playMusic(*path, looping);
}

void pluginAudio::playMusicIfNotPlaying(const std::string& name) {
  if (auto path = resolve(name)) AudioHelper::playMusicIfNoPlaying(*path);
}

void pluginAudio::stopMusic() { AudioHelper::stopMusic(); }

void pluginAudio::playEffect(const std::string& name) {
  if (auto path = resolve(name))
    AudioHelper::playEffect(*path);
  else
    noteAbsentEffect(name);
}

void pluginAudio::stopAllEffects() { AudioHelper::stopAllEffects(); }

void pluginAudio::preloadEffect(const std::string& name) {
  if (auto path = resolve(name))
    AudioHelper::preloadEffect(*path);
  else
    noteAbsentEffect(name);
}

void pluginAudio::preloadMusic(const std::string& name) {
  if (auto path = resolve(name))
    AudioHelper::preloadMusic(*path);
  else
    qv::log::warn("pluginAudio::music not exists!", name);
}
