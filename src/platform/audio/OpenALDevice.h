// Sound output through OpenAL Soft: uploads clips once, keeps one OpenAL
// source per playing voice and follows the mix the audio system computes.
// Distance, roll-off and the 2D/3D blend are already in the mix, so OpenAL's
// own distance model and Doppler are off. Errors are logged, never fatal.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace moto {

class OpenALDevice final : public AudioDevice {
 public:
  // The opened device and one log line naming it; nullptr and one log line
  // saying the game runs silent when there is no output.
  static std::unique_ptr<OpenALDevice> Open(const std::string& deviceName);
  ~OpenALDevice() override;

  void Mix(const std::vector<VoiceMix>& voices) override;
  const std::string& name() const;

  struct Impl;

 private:
  explicit OpenALDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace moto
