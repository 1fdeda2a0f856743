#pragma once

// Remembers whether the installation was new when the game started.
class mPlayer {
 public:
  // newlyInstalled = no player row is marked current right now. Start-up calls
  // it once, after the database is open and before a player is registered or
  // resumed; the flag then stays fixed for the run.
  static void init();
  static bool isNewlyInstalled();
};
