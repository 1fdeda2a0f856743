/*
 * Looks up the wanted scene name and hands it to the application; a null application or a view
 * that is not found ends in a log entry, while other exceptions pass through to the caller.
 */
#include "app/views/scenes/meta/enterMainScene.h"

#include <string>

#include "app/AppBase.h"
#include "app/db/GlobalSwitch.h"
#include "app/utilities/qvLog.h"

void enterMainScene(AppBase* app, const char* caller) {
  const nlohmann::json main = GlobalSwitch::getMem("WhichMain", "sMainEasy");
  // A value that is not a string, or is an empty one, also falls back to "sMainEasy".
  const std::string name = main.is_string() && !main.get<std::string>().empty() ? main.get<std::string>() : "sMainEasy";
  if (!app) {
    qv::log::error(std::string(caller) + " - no application to enter the main scene", name);
    return;
  }
  try {
    app->enterSceneWithOptions(name);
  } catch (const ViewNotFoundError& e) {
    qv::log::error(std::string(caller) + " - the main scene cannot be entered", name, std::string(e.what()));
  }
}
