#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

// Background music and sound effects. Paths are files of the package (resolved
// through the path resolver) or full paths. A file that cannot be decoded here
// is reported once and then skipped silently; the game goes on.
//
// The package keeps each sound under the name the game asks for
// ("music/<name>.m4a" on the desktop); its content is Ogg Vorbis or WAV, which
// SDL_mixer recognises by its header whatever the extension. AAC content cannot
// be decoded here and is reported.
namespace engine::audio {

void playMusic(const std::string& path, bool loop = true);
// Stops the music; with release its data is freed as well.
void stopMusic(bool release = true);
bool isMusicPlaying();
void pauseMusic();
void resumeMusic();
void preloadMusic(const std::string& path);
// The playing effect's id, or 0 when nothing plays.
int playEffect(const std::string& path);
void stopAllEffects();
void preloadEffect(const std::string& path);

// The backend in use: SDL_mixer unless one was set (tests set the recording one).
AudioBackend& backend();
void setBackend(std::unique_ptr<AudioBackend> backend);
// Turns a package name into the path the backend opens; an empty function
// restores the default (the file utilities' full path, else the name itself).
void setPathResolver(std::function<std::string(const std::string&)> resolver);
// Forgets which files were already reported.
void resetReports();

}  // namespace engine::audio
