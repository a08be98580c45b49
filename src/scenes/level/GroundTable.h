// The ground materials a level's terrain is made of (assets/ground.json):
// the materials' grip and rolling resistance, and per biome which of them
// lies on the track, off it and on steep slopes. A level file may override
// the choice and the materials for itself ("ground").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/physics/GroundMaterial.h"
#include "scenes/level/LevelData.h"

namespace moto {

struct GroundChoice {
  std::string track = "dirt";
  std::string offTrack = "grass";
  std::string steep = "rock";
  float steepSlope = 0.7f;  // rise per metre past which the ground is `steep`
};

struct GroundTable {
  std::map<std::string, GroundMaterial> materials;
  std::map<Biome, GroundChoice> biomes;
  std::string error;  // "ground.json: materials.grass.grip: ..." when the file was damaged
};

inline constexpr const char* kGroundAsset = "ground.json";

// Parses the table's text; a damaged field leaves the built-in table and says why.
GroundTable ParseGroundTable(const std::string& text, const std::string& file);
// The game's table from assets/ground.json, read once.
const GroundTable& GameGroundTable();

// The level's materials in the order its terrain's sample indices use:
// 0 track, 1 off the track, 2 steep.
std::vector<GroundMaterial> LevelGroundMaterials(const LevelData& level, const GroundTable& table,
                                                 float* steepSlope);

}  // namespace moto
