#include "app/model/rules/huangziGold.h"

namespace huangziGold {

long long goldForMerge(long long resultScore) { return resultScore > 0 ? resultScore : 0; }

long long voiceNumber(int key) { return key >= 0 && key < 62 ? (1LL << key) : 0; }

}  // namespace huangziGold
