// The progress of a background scene load: progress runs 0 .. 0.9 while the
// scene's data loads and stays at 0.9 until allowSceneActivation is set; the
// scene then replaces the current one, progress reads 1 and isDone true.
#pragma once

#include <string>

namespace moto {

struct AsyncOperation {
  std::string sceneName;
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
};

}  // namespace moto
