#pragma once
// The one place where music and sound effects are played. Two switches
// (music, effects) and the last music asked for, which switching music on
// again plays from its start. Callers give full file paths.

#include <optional>
#include <string>

class AudioHelper {
 public:
  static void init();  // no last music, both switches on
  static void enableMusic(bool on);
  static void enableEffect(bool on);
  static void playMusic(const std::string& path, bool loop = true);
  static void playMusicIfNoPlaying(const std::string& path);
  static void playEffect(const std::string& path);
  static void stopMusic();
  static void stopAllEffects();
  static void pauseMusic();
  static void resumeMusic();
  static void preloadEffect(const std::string& path);
  static void preloadMusic(const std::string& path);

  static const std::optional<std::string>& lastmusic();
  static bool musicon();
  static bool effecton();
};
