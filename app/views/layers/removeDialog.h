#pragma once
// Takes a dialog of the main screen off its scene. A dialog that was entered
// by name as a screen of its own (the only child of its scene, made by the
// application) has nothing under it: closing it enters the main scene.

class QVView;

void removeDialog(QVView& dialog, const char* caller);
