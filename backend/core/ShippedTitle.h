// The title identifier the game ships with: a build setting
// (MOTO_TITLE_ID), shared by the game's clients and the server's default.
#pragma once

#include <string>

namespace moto::backend {

std::string ShippedTitleId();

}  // namespace moto::backend
