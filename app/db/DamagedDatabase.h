#pragma once

// A database file that SQLite finds damaged (not a database, cut short, a
// malformed page) would stop every later start. The start-up checks the file
// before it opens it; a damaged one is kept aside under the data folder with
// its write-ahead log, never deleted, and the game starts on a fresh file.

#include <string>

namespace damagedDatabase {

// The toast that tells the player once.
inline constexpr const char* kText = "本地存档已损坏，已另存保留并重新开始";

// SQLite's reason when the file at path is damaged; empty when it is intact,
// absent, or cannot be read for another cause (the start's own open reports
// that one).
std::string damage(const std::string& path);

// Moves the file and its -wal and -shm companions into a new folder
// "damaged/<n>" under folder, keeping their names (so the kept file opens
// with its log). Gives the kept file's path, or empty with the cause in why.
std::string keepAside(const std::string& path, const std::string& folder, std::string& why);

}  // namespace damagedDatabase
