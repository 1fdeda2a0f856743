#pragma once
// The prince's gold rule of mode 9: a merge whose result tile scores pays
// that score in gold at once; the merge voice is numbered 2 to the power of
// the result's key.

namespace huangziGold {

// The gold a merge result pays: its score when above 0, else nothing.
long long goldForMerge(long long resultScore);

// The number in the merge voice's file name: 2^key (0 for keys off the chain).
long long voiceNumber(int key);

}  // namespace huangziGold
