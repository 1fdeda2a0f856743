#pragma once

// Stored player data that could not be read back (a saved game that does not
// load) is not dropped without a trace: its text is kept aside in the data
// folder, "wdata/refused/", one file per refused text, and an error line
// names the file. The game then goes on as it would with no such data.

#include <optional>
#include <string>

namespace RefusedData {

// Keeps `text` aside under a name made of `what` (a short word such as
// "savedNm_101004002"), logs `why` as an error and gives the file's path, or
// nothing when it could not be written (also logged). The same text is kept
// once per run.
std::optional<std::string> keepAside(const std::string& what, const std::string& text, const std::string& why);

// The folder the refused texts go to.
std::string folder();

}  // namespace RefusedData
