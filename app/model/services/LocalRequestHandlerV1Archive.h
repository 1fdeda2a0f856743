#pragma once
// The cloud-archive exchange of the local handler: the checks a downloaded
// archive passes before anything of it is written, and the state the upload
// keeps between its calls. The operations themselves are members of
// LocalRequestHandlerV1.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace cloudArchive {

// Error code of a downloaded archive that was refused.
inline constexpr int ERR_BAD_ARCHIVE = 1007;  // "云存档无效"
// Memory key of the settings store: a plain upload is under way.
inline constexpr const char* kQuenloIsUploading = "kQuenloIsUploading";
// The cloud's answer for "no archive stored".
inline constexpr long long kNoArchiveCode = 102001;

// A cloud timestamp: a finite number of at least 0, or its decimal text,
// taken as a whole number.
std::optional<long long> timestampOf(const nlohmann::json& value);

// The archive document with its lists and maps in their normal form (an
// empty record where a list belongs becomes the empty list; absent lists and
// maps become empty ones), or the reason it is refused: not a record, of
// another version, an item outside the item-id scheme, a count below 0, a
// level the game does not have, a value of the wrong type, a saved game that
// is not a JSON record.
struct Checked {
  std::optional<nlohmann::json> archive;
  std::string reason;
};
Checked checkArchive(const nlohmann::json& document);

// The archive counts as changed: the mark of the publisher link, or a change
// merged while the last successful upload was under way.
bool isDirty();
// Tests: forget the pending change.
void resetForTests();

}  // namespace cloudArchive
