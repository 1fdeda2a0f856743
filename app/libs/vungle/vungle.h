#pragma once
// The rewarded video bridge: a video watched to the end pays
// kvq::AD_REWARD_GOLD gold. The facade picks its Android, iOS or simulator
// variant once, by platform; the simulator always has a video ready and
// reports a completed view at once.
//
// Events on the bus: "onWatchADSuccess" (no payload) after a paid view,
// "onPlayableChanged" with the native playability value.
#include <nlohmann/json.hpp>

namespace vungle {

// Hands the view-result and the playability handlers to the native side.
void init();
// True when a video is ready.
bool isPlayable();
// When a video is ready: pauses the music and starts the video.
void playAD();

// The native side's answers (the variants call these).
// {completedView: 1 or true when watched to the end, duration}: on a
// completed view, 0.1 s later the gold is granted, the gold tip shown and
// "onWatchADSuccess" sent; in every case the music resumes at once.
void onViewResult(const nlohmann::json& result);
void onPlayableChanged(const nlohmann::json& value);

// Forgets the chosen variant (tests switch platforms).
void resetForTests();

}  // namespace vungle
