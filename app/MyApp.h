#pragma once
// The game's application object; seeds the random engine with the wall clock
// in whole seconds when created.

#include "app/AppBase.h"

class MyApp : public AppBase {
 public:
  MyApp();

 protected:
  void onCreate() override;
};
