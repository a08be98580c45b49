// What the player sees of a lightning flash, on the object `yildirim` shows
// and hides: a jagged bolt in the sky in front of the camera, the sky, fog
// and ambient light thrown towards blue-white, and the scene's one light
// turned to shine from the bolt. A flash is two to four strokes that each
// die away in a few hundredths of a second over a faint afterglow; when the
// object is hidden everything returns to how it was.
#pragma once

#include <memory>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"  // Light.h uses it without including it
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace moto {

// A material the flash lights up (the rain): its colour runs from `dark`
// to `lit` with the flash.
struct FlashTarget {
  std::shared_ptr<Material> material;
  Color dark;
  Color lit;
};

struct FlashSettings {
  Color skyZenith{0.17f, 0.19f, 0.29f, 1.0f};  // sky, fog and ambient at a stroke's peak
  Color skyHorizon{0.36f, 0.39f, 0.52f, 1.0f};
  Color fogColor{0.16f, 0.18f, 0.25f, 1.0f};
  Color ambientSky{0.26f, 0.29f, 0.42f, 1.0f};
  Color lightColor{0.82f, 0.87f, 1.00f, 1.0f};
  float lightIntensity = 0.75f;  // the scene light's intensity at a peak
  Color boltColor{1.0f, 1.0f, 1.0f, 1.0f};
  float boltDistanceMin = 80.0f;  // metres from the camera
  float boltDistanceMax = 115.0f;
  float boltSpread = 24.0f;    // degrees either side of the camera's heading
  float boltTop = 52.0f;       // metres above the camera: the cloud base
  float boltBottom = -25.0f;   // metres relative to the camera (hidden by the hills)
  float boltWidth = 1.2f;      // metres, the main channel
  float strokeDecay = 0.055f;  // seconds, time constant of a stroke's light
  float afterglow = 0.22f;     // 0..1 of the peak left between strokes
};

class LightningFlash : public Behaviour {
 public:
  FlashSettings settings;
  Ref<RenderSettings> renderSettings;  // the scene's, found at the flash unless set
  Ref<Light> sceneLight;               // the scene's light, likewise
  Ref<Camera> camera;                  // where the bolt is placed; the main camera unless set
  Ref<MeshRenderer> bolt;              // made by AddBolt
  std::vector<FlashTarget> targets;

  // The bolt as a child of this object; call once when building the scene.
  void AddBolt();
  // 0..1 (a little above 1 where strokes meet): the flash's brightness
  // `age` seconds after it began.
  float Brightness(float age) const;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Saved {
    Environment environment;
    Color lightColor;
    float lightIntensity = 0.0f;
    Quat lightRotation{1, 0, 0, 0};
  };
  void FindScene();
  void PlaceBolt();
  void Apply(float brightness);
  void Restore();

  std::vector<float> strokes_;  // seconds after the flash began
  std::vector<float> amps_;
  float age_ = 0.0f;
  bool applied_ = false;
  Saved saved_;
  Vec3 boltTopWorld_{0.0f};
  std::shared_ptr<Mesh> boltMesh_;
  std::shared_ptr<Material> boltMaterial_;
};

// The bolt's triangles: a jagged channel from (0, top) down to (0, bottom)
// in the x-y plane, with a few thinner branches; drawn double-sided.
std::shared_ptr<Mesh> BuildBoltMesh(float top, float bottom, float width, std::uint32_t seed);

}  // namespace moto
