/*
 * Refuses four event names and follows any other, including names added later.
 */
#include "app/views/scenes/play/uiGame14.h"

bool uiGame14::follows(const std::string& event) const {
  return event != "deltascore" && event != "lotteryOnReplay" && event != "maxcat" && event != "quickreset";
}
