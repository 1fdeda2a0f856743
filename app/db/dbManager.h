#pragma once

// The local database file: "wdata/local.db" in the writable folder.

#include <string>

namespace dbManager {

// Makes sure the folder "wdata" exists, opens the database and sets up every
// table. A damaged file (SQLite's quick check) is kept aside under
// "wdata/damaged/" with its log, the player told once, and a fresh file made.
// Throws qv::AssertionError when the folder cannot be made; gives false
// (logged) when the file cannot be opened or a damaged one cannot be moved.
// Start-up calls it once, before the settings store is loaded, and stops when
// it fails.
bool init();
// Why the last init failed, naming the folder or file and the cause; empty
// after a good one.
const std::string& lastError();
// Where the last init kept a damaged file; empty when it found none.
const std::string& keptDamagedFile();

// Full path of the database file.
std::string dbPath();
// Closes the connection and removes the file (with its write-ahead log).
bool delete_();
// Deletes every row of PUser, PItem and PKVStore and empties the settings
// store's memory; level rows and queued item operations stay.
void clear();

}  // namespace dbManager
