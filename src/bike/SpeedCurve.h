// A curve of one value against another through key points, straight between
// keys and flat beyond the ends: the bike's steering limit (degrees) against
// its speed (km/h).
#pragma once
#include <vector>

namespace moto {

struct SpeedCurve {
  struct Key {
    float time;
    float value;
  };
  std::vector<Key> keys;  // increasing time

  float Evaluate(float t) const;
};

}  // namespace moto
