/*
 * Writes the loading text one dot step at a time through a counter the caller owns; a value above
 * 3 ends the loop.
 */
#include "race/LoadingDots.h"

namespace moto {

const char* LoadingText(int a) {
  static const char* const kTexts[] = {"Loading", "Loading.", "Loading..", "Loading..."};
  return kTexts[a < 0 ? 0 : (a > 3 ? 3 : a)];
}

// The counter is held by reference across the waits, so its owner must outlive the coroutine.
Coroutine LoadingDots(Ref<Text> text, int& a, float interval, bool cycle) {
  while (a <= 3) {
    co_await WaitForSeconds{interval};
    if (text) text->text = LoadingText(a);
    a = (a == 3) ? (cycle ? 0 : 4) : a + 1;
  }
}

}  // namespace moto
