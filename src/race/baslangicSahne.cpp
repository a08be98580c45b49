/*
 * The first update starts a single coroutine, which runs the dots alongside an asynchronous load
 * of the menu and then lets that scene take over.
 */
#include "race/baslangicSahne.h"

#include "platform/core/Engine.h"
#include "race/LoadingDots.h"

namespace moto {

namespace {
constexpr float kDotInterval = 0.3f;  // seconds per dot step
}

void baslangicSahne::Start() { engine().time().targetFrameRate = 60; }

void baslangicSahne::Update() {
  if (anaMenuisDone) return;
  anaMenuisDone = true;
  StartCoroutine(LoadMenu());
}

Coroutine baslangicSahne::LoadMenu() {
  StartCoroutine(LoadingDots(gerisay, a, kDotInterval, true));
  auto op = engine().scenes().LoadSceneAsync("menu1");
  if (!op) co_return;
  // Holds the loaded scene back until the loop below has seen 0.9 progress.
  op->allowSceneActivation = false;
  while (op->progress < 0.9f) co_await NextFrame{};
  op->allowSceneActivation = true;
  co_await op;
}

}  // namespace moto
