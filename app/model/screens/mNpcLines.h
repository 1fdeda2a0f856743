#pragma once
// What the little figures of the palace map say: a list of short lines for
// each building frame, said by that building's character, and the voice of
// the few lines that have one. A frame without a list (Chuner's) says
// nothing.

#include <optional>
#include <string>
#include <vector>

namespace mNpcLines {

struct Said {
  std::string line;
  std::optional<std::string> voice;  // voice key, such as "intro_huafei2"
};

// The lines of a frame ("borderDavuduzi"), or nullptr when it has none.
const std::vector<std::string>* linesOf(const std::string& frame);
// The voice key of a line, when it has one.
std::optional<std::string> voiceOf(const std::string& line);
// The sound file of a voice key: "music/" key "." and the audio extension.
std::string voiceFile(const std::string& key);

// Line number `index` (from 0) of the frame's list with its voice; nothing
// for a frame without lines or an index out of range.
std::optional<Said> lineAt(const std::string& frame, std::size_t index);
// A line picked uniformly from the frame's list by the process's random
// engine; nothing for a frame without lines.
std::optional<Said> pick(const std::string& frame);

}  // namespace mNpcLines
