#pragma once
// The game's application object. Its random engine is seeded by AppBase:
// with the run's fixed seed (--seed), else with a fresh one.

#include "app/AppBase.h"

class MyApp : public AppBase {
 public:
  MyApp();
};
