// The desktop program of the game. Until the engine's director lands this only
// parses the command line.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts("usage: palace [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] [--input FILE]");
      return 0;
    }
  }
  return 0;
}
