#pragma once
// The application object: creates screens by name and switches the running
// scene to them, and chooses the first scene of the run.
//
// Scene classes register themselves by name at static-initialisation time:
//   QV_REGISTER_VIEW(sMainEasy)
// after which createView("sMainEasy", options) constructs one (Class must be
// default-constructible and derive from QVView).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class QVView;
class AppBase;

// The error createView raises for a name no class bears, and for a class that
// throws while it is built (its cause is logged as a warning and named in the
// text).
class ViewNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace views {
using Factory = std::function<std::shared_ptr<QVView>(AppBase* app, const std::string& name,
                                                      const std::optional<nlohmann::json>& options)>;
// Adds a class under its name; returns true (for static registration).
bool registerView(const std::string& name, Factory factory);
bool isRegistered(const std::string& name);
}  // namespace views

#define QV_REGISTER_VIEW(Class)                                                                         \
  namespace {                                                                                           \
  [[maybe_unused]] const bool qv_view_registered_##Class = ::views::registerView(                       \
      #Class, [](AppBase* app, const std::string& name, const std::optional<nlohmann::json>& options) { \
        return std::static_pointer_cast<QVView>(QVView::create<Class>(app, name, options));             \
      });                                                                                               \
  }

struct AppSettings {
  std::string defaultSceneName = "sLoadGame";
  std::string defaultSceneNameIOS;  // the chosen main scene at creation
  std::vector<std::string> viewsRoot{"scenes"};
  std::vector<std::string> modelsRoot{"app.models"};
  std::optional<nlohmann::json> initOptions;
};

class AppBase {
 public:
  // Settings given here replace the defaults field by field.
  struct Overrides {
    std::optional<std::string> defaultSceneName;
    std::optional<std::string> defaultSceneNameIOS;
    std::optional<std::vector<std::string>> viewsRoot;
    std::optional<std::vector<std::string>> modelsRoot;
    std::optional<nlohmann::json> initOptions;
  };
  explicit AppBase(const Overrides& overrides = {});
  virtual ~AppBase() = default;
  AppBase(const AppBase&) = delete;
  AppBase& operator=(const AppBase&) = delete;

  const AppSettings& configs() const { return configs_; }

  // Android and the simulator: name or "sLoadGame"; elsewhere name or the
  // chosen main scene. Entered directly, without a loading layer.
  void run(std::optional<std::string> name = std::nullopt);
  // Through the loading factory (which may show the target's loading layer
  // first and switch in a later frame). With onFailure, a scene that fails
  // while it is built is handed to it with the reason instead of throwing.
  void enterSceneWithOptions(const std::string& name, std::optional<nlohmann::json> options = std::nullopt,
                             std::function<void(const std::string& reason)> onFailure = {});
  std::shared_ptr<QVView> enterSceneWithOptionsDirectly(const std::string& name,
                                                        std::optional<nlohmann::json> options = std::nullopt);
  void pushSceneWithOptions(const std::string& name, std::optional<nlohmann::json> options = std::nullopt);
  std::shared_ptr<QVView> enterScene(const std::string& name, const std::string& transition = "", float time = 0.f,
                                     const std::string& more = "");
  // Throws ViewNotFoundError: AppBase:createView() - not found view "N" in search paths "scenes";
  // for a registered class that throws while it is built:
  // AppBase:createView() - view "N" failed while it was built: <cause>
  std::shared_ptr<QVView> createView(const std::string& name, std::optional<nlohmann::json> options = std::nullopt);
  // A new view in a new scene, not run.
  void createScene(const std::string& name);

  // The loading factory: given the target, its options and the switch to make
  // when loading has finished. Without one the switch is made at once.
  using LoadingFactory =
      std::function<void(const std::string& name, const nlohmann::json& options, std::function<void()> done)>;
  static void setLoadingFactory(LoadingFactory factory);
  static bool hasLoadingFactory();

 protected:
  // Called once at the end of construction; a derived class calls its own
  // from its constructor (AppBase's is empty).
  virtual void onCreate() {}

  AppSettings configs_;
};
