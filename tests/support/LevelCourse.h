// A career level's terrain and path, laid out from its file, with the race's
// script objects: the ground the driver and the tuning are tried on.
#pragma once

#include <string>

#include "platform/physics/TerrainCollider.h"
#include "scenes/level/LevelLayout.h"
#include "support/BikeCourse.h"

namespace moto::test {

// Reuses BikeCourse's engine and script objects, then swaps its ground and path for the level's.
// If the file does not load, error is set and layout stays empty, so check error before calling
// AddBike.
class LevelCourse {
 public:
  explicit LevelCourse(const std::string& file) : course(false) {
    LevelLoadResult loaded = LoadLevelFile(std::string(MOTO_SOURCE_DIR) + "/assets/levels/" + file);
    if (!loaded.level) {
      error = loaded.error;
      return;
    }
    layout = LayOutLevel(*loaded.level);
    Engine& e = course.engine;
    auto batch = e.DeferAwake();
    GameObject* ground = e.Find("Ground");
    if (ground) ground->transform().SetPosition(Vec3(0, -1000, 0));  // the flat test ground out of the way
    GameObject& t = e.CreateObject("Terrain");
    t.SetLayer(8);
    TerrainCollider& tc = t.AddComponent<TerrainCollider>();
    tc.terrain.samplesX = tc.terrain.samplesZ = layout.terrain.samplesPerSide;
    tc.terrain.spacing = layout.terrain.spacing;
    tc.terrain.height = layout.terrain.heights;
    tc.surface = layout.terrain.surface;
    tc.materials = layout.ground;
    Transform* path = course.pathGroup;
    // The flat course's nodes stay in the engine but inactive; a bike is handed whichever group
    // pathGroup names when it is built.
    for (Transform* child : path->children()) child->gameObject().SetActive(false);
    GameObject& group = e.CreateObject("LevelPath");
    // The group itself stands on node 0 and only the later nodes become its children: a path of 5
    // nodes gives 4 children, in path order.
    group.transform().SetPosition(layout.pathNodes.front().position);
    for (std::size_t i = 1; i < layout.pathNodes.size(); ++i)
      e.CreateObject("node", &group.transform()).transform().SetPosition(layout.pathNodes[i].position);
    course.pathGroup = &group.transform();
  }

  MBike& AddBike(const std::string& name, bool ai, int slot, const BikeTuning& tuning = {}) {
    // The slot is not range-checked: it must lie within startGrid.
    const Pose& p = layout.startGrid[static_cast<std::size_t>(slot)];
    return *BuildBike(course.engine, tuning, name, p.position, p.rotation, ai, course.pathGroup).bike;
  }

  BikeCourse course;
  LevelLayout layout;
  std::string error;
};

}  // namespace moto::test
