#include "app/MyApp.h"

#include "engine/Clock.h"
#include "engine/Random.h"

MyApp::MyApp() { onCreate(); }

void MyApp::onCreate() { engine::random::seed(static_cast<std::uint32_t>(engine::clock::wallMillis() / 1000)); }
