/*
 * Builds the application on AppBase's default settings, with no overrides.
 */
#include "app/MyApp.h"

MyApp::MyApp() = default;
