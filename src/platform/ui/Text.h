// A text label of the UI: what it says and how it looks.
#pragma once

#include <string>

#include "common/MathTypes.h"
#include "platform/core/Component.h"

namespace moto {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                       LowerLeft, LowerCenter, LowerRight };

class Text : public Behaviour {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  int fontSize = 40;  // reference-canvas pixels (1920 x 1080)
  TextAlign alignment = TextAlign::MiddleCenter;
};

}  // namespace moto
