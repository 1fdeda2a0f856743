#pragma once

// A disk that can lose power, under SQLite: a file layer (a VFS) over the
// system's own that hands every call through and keeps, for the database
// and its logs, what a sync has made durable apart from the writes since.
// At chosen instants it takes a power cut's image of the files: the durable
// content with each later write kept, dropped or torn sector by sector
// (some sectors new, some old, a few garbage), as a disk that loses power
// mid-flight leaves them. The program goes on unharmed; the image is for
// checking. Installed as the default layer before the database opens.

#include <functional>
#include <map>
#include <random>
#include <string>

namespace crashdisk {

// One cut: file name (without folder) -> content.
using Image = std::map<std::string, std::string>;

// Installs the layer as SQLite's default (once per process).
void install();
// The real file layer's name, to open a cut's image with.
const char* realVfsName();
// From now on, a cut is taken before one of the next 1..maxGap writes or
// syncs (drawn from the seed), and handed to onCut on the thread that made
// that call, while the layer holds every other call; nullptr stops cutting.
void cutEvery(int maxGap, unsigned seed, std::function<void(const Image&)> onCut);

}  // namespace crashdisk
