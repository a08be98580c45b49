// Attack-decay-sustain-release envelope for the synthesis kit: shapes a
// sound's loudness over time (a beep's start and end, a skid's fade).
#pragma once

namespace moto {

struct AdsrSettings {
  float attack = 0.01f;  // s from 0 to 1 after the note starts
  float decay = 0.1f;    // s from 1 down to the sustain level
  float sustain = 0.7f;  // level held while the note is held, 0..1
  float release = 0.2f;  // s from the level at note-off down to 0
};

class Envelope {
 public:
  Envelope(const AdsrSettings& settings, float sampleRate);

  void NoteOn();
  void NoteOff();
  // The level of this sample, 0..1; every segment is a straight line.
  float Next();
  // Still sounding (started and not yet released to 0).
  bool active() const { return stage_ != Stage::Idle; }

 private:
  enum class Stage { Idle, Attack, Decay, Sustain, Release };
  float Step(float seconds) const;

  AdsrSettings settings_;
  float sampleRate_;
  Stage stage_ = Stage::Idle;
  float level_ = 0.0f;
  float releaseStep_ = 0.0f;  // level lost per sample while releasing
};

}  // namespace moto
