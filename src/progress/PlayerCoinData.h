// The legacy coin record of "/kelvoran.dat": one Int32 member coinData.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moto {

struct PlayerCoinData {
  int coinData = 0;

  static constexpr std::string_view kClassName = "PlayerCoinData";

  std::string Encode() const;
  // Another root class or a coinData of another type is an error (one line).
  static std::optional<PlayerCoinData> Decode(std::string_view bytes, std::string* error);
};

}  // namespace moto
