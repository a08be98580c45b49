// The animated "Loading" dots of the loading screens.
#pragma once

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace moto {

// The text for dot step a (0-3): "Loading", "Loading.", "Loading..", "Loading...".
const char* LoadingText(int a);

// One step per `interval` seconds of scaled game time: wait, write the text
// for `a`, advance `a`. After "Loading..." the level loaders stop (a = 4);
// the start scene (`cycle`) starts over at "Loading".
Coroutine LoadingDots(Ref<Text> text, int& a, float interval, bool cycle);

}  // namespace moto
