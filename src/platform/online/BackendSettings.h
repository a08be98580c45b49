// How the engine's back-end clients reach the game's back-end: the title
// the game is there, how long a request may take, and the embedded
// back-end's database file.
#pragma once

#include <string>

namespace moto {

struct BackendSettings {
  // Build setting MOTO_TITLE_ID; the default is what the game ships with.
  std::string titleId = ShippedTitleId();
  // A request with no complete answer by then fails with code 1201.
  int requestTimeoutMs = 10000;
  int connectTimeoutMs = 5000;
  // A submitted run is ridden again before the answer: it may wait its turn.
  int runTimeoutMs = 60000;
  // The embedded back-end's database, in the data folder.
  std::string embeddedDatabaseFile = "backend.db";

  static std::string ShippedTitleId();
};

}  // namespace moto
