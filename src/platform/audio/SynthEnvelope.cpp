// Linear segments; a zero-length segment jumps straight to its end level.
#include "platform/audio/SynthEnvelope.h"

#include <algorithm>
#include <cmath>

namespace moto {

Envelope::Envelope(const AdsrSettings& settings, float sampleRate)
    : settings_(settings), sampleRate_(sampleRate > 0.0f ? sampleRate : 1.0f) {
  settings_.sustain = std::clamp(settings_.sustain, 0.0f, 1.0f);
}

// Level change per sample for a full-scale segment of this length.
float Envelope::Step(float seconds) const {
  // 2.0 oversteps the whole 0..1 range, so a single Next() finishes such a segment. Otherwise 0.01
  // s at 48000 Hz gives 1/480 per sample.
  return seconds > 0.0f && std::isfinite(seconds) ? 1.0f / (seconds * sampleRate_) : 2.0f;
}

void Envelope::NoteOn() {
  stage_ = Stage::Attack;
  level_ = 0.0f;
}

void Envelope::NoteOff() {
  if (stage_ == Stage::Idle) return;
  stage_ = Stage::Release;
  // Scaled by the current level, so the fade lasts the set release time from wherever it starts:
  // from 0.7 or from a half-finished attack.
  releaseStep_ = level_ * Step(settings_.release);
}

float Envelope::Next() {
  // The level is read before it advances, so the first sample after NoteOn() is exactly 0.
  const float out = level_;
  switch (stage_) {
    case Stage::Idle:
    case Stage::Sustain:
      break;
    case Stage::Attack:
      level_ += Step(settings_.attack);
      if (level_ >= 1.0f) {
        level_ = 1.0f;
        stage_ = Stage::Decay;
      }
      break;
    case Stage::Decay:
      level_ -= (1.0f - settings_.sustain) * Step(settings_.decay);
      if (level_ <= settings_.sustain) {
        level_ = settings_.sustain;
        stage_ = Stage::Sustain;
      }
      break;
    case Stage::Release:
      level_ -= releaseStep_;
      // A note released at level 0 has a zero step; the second test ends it at once.
      if (level_ <= 0.0f || releaseStep_ <= 0.0f) {
        level_ = 0.0f;
        stage_ = Stage::Idle;
      }
      break;
  }
  return out;
}

}  // namespace moto
