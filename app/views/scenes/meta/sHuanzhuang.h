#pragma once
// The player's home: the dressed figure, the nickname with its rename
// button, the gold, and the buttons of the wardrobe, the clothes shop and
// the achievement record. A touch on a free spot hides the wardrobe; back
// enters the current main scene. Entered by name without options.
//
// Events on its event component: "onNicknameUpdated" (no payload).

#include <memory>
#include <optional>
#include <string>

#include "app/views/scenes/BaseScene.h"
#include "engine/Label.h"

class uiCharacter;
class uiHuanzhuang;
class uiHuanzhuangShop;

class sHuanzhuang : public BaseScene {
 public:
  static constexpr const char* kNoNickname = "尚未设置昵称";

  // "「name」", or the no-nickname text.
  static std::string nicknameLine(const std::optional<std::string>& nickname);

  void onEnterTransitionDidFinish() override;

  // The rename button: the SDK's nickname dialog, answered by the next two.
  void onRename();
  void onNicknameChanged();
  void onNicknameFailed(const nlohmann::json& error);
  void onWardrobe();
  void onShop();
  void onAchievementRecord();
  void onBack();
  void onFreeSpotTouched();

  std::string addEventListener(const std::string& name, qv::QvListener handler);

  uiCharacter* figure() const { return figure_; }
  uiHuanzhuang* wardrobe() const { return wardrobe_; }
  uiHuanzhuangShop* shop() const;
  engine::Node* infoFrame() const { return frame_; }

 protected:
  void afterCreate() override;

 private:
  // The steps of the entry, in order.
  void addBackground();
  void addInfoFrame();
  void addMenuButtons();
  void addFigureAndWardrobe();
  void writeNickname();

  engine::Node* frame_ = nullptr;
  engine::Label* nickname_ = nullptr;
  uiCharacter* figure_ = nullptr;
  uiHuanzhuang* wardrobe_ = nullptr;
  std::weak_ptr<uiHuanzhuangShop> shop_;
};
