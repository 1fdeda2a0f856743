#pragma once
// The look of the top bar's lanterns: a button of the lantern image of the
// chosen main style ("levelui/denglong" under sMainEasy, "levelui/denglong1"
// under the other), a caption image on its body and at most one pulsing
// "tishi" marker at its upper right. The view takes the button's size; the
// top bar places it. Each lantern says what its tap does and how its marker
// beats.

#include <memory>
#include <string>

#include "app/QVView.h"
#include "engine/Action.h"

class QVButton;

class uiLantern : public QVView {
 public:
  static constexpr const char* kMarkerName = "tishi";

  // The lantern image of the chosen main style.
  static std::string lanternImage();

  QVButton* btn() const { return btn_.get(); }
  // The marker on the lantern, or nullptr.
  engine::Node* marker() const;

 protected:
  explicit uiLantern(std::string caption) : caption_(std::move(caption)) {}
  void afterCreate() override;
  virtual void onTap() = 0;
  // The marker's beat, repeated for ever.
  virtual engine::FiniteTimeActionPtr markerBeat() const = 0;
  void addMarker();
  void removeMarker();

 private:
  std::string caption_;
  std::shared_ptr<QVButton> btn_;
};
