#pragma once
// The way back from the meta scenes: enters the main scene whose class name
// the memory key "WhichMain" holds ("sMainEasy" when it holds none). A scene
// that cannot be entered is logged; the running scene stays.

class AppBase;

void enterMainScene(AppBase* app, const char* caller);
