#pragma once
// Lets a scene or dialog play music, effects and voices by short name. Every
// operation goes to the audio facade (AudioHelper), which honours the
// player's music and effect switches.
//
// A sound name resolves to the file "music/NAME.EXT" when the package has it
// (EXT is "aac" on Android, "m4a" elsewhere, chosen on first use), else to
// the name itself when that is a file, else to nothing: voices go by their
// short names ("davuduzi8"), music by "music/..." without extension, and a
// full file name works too.
//
// The operations need no host: start-up preloads voices through an unbound
// instance.

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "app/components/Component.h"

class pluginAudio : public Component {
 public:
  static constexpr const char* kName = "pluginAudio";
  pluginAudio();

  // Loops when loop is true or not given, plays once for any other value;
  // a name that does not resolve plays nothing and logs nothing.
  void playMusic(const std::string& name, std::any loop = {});
  // Plays only when music is on and none is playing.
  void playMusicIfNotPlaying(const std::string& name);
  void stopMusic();
  // A name that does not resolve plays nothing; the first time a name is
  // missed in the run, "pluginAudio::effect not exists!" is logged at debug
  // level (so with preloadEffect).
  void playEffect(const std::string& name);
  // Tests: every absent effect is noted again.
  static void forgetNotedEffects();
  void stopAllEffects();
  void preloadEffect(const std::string& name);
  // A name that does not resolve logs "pluginAudio::music not exists!".
  void preloadMusic(const std::string& name);

  // The full path a sound name resolves to, or nothing.
  std::optional<std::string> resolve(const std::string& name);
  // "aac" on Android, "m4a" on every other platform.
  const std::string& postfix();

 protected:
  std::vector<std::string> _exportedMethods() override {
    return {"playMusicIfNotPlaying", "preloadMusic", "playMusic", "stopMusic", "playEffect",
            "stopAllEffects",        "preloadEffect"};
  }

 private:
  std::optional<std::string> postfix_;
};
