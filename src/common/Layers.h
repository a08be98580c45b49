// The game's object layers (0-31), shared by physics (ray masks, the
// collision matrix, triggers) and rendering (camera culling masks), and the
// masks built from them. Every scene, component and menu takes its layer
// numbers from here; a layer nobody lists here is free.
#pragma once

#include <cstdint>

namespace moto {

// Objects nothing else claims: the bikes' bodies and wheels, the riders.
inline constexpr int kDefaultLayer = 0;
// Canvases and every widget on them; the menu camera shows this layer on
// every page.
inline constexpr int kUiLayer = 5;
// The ridden ground: the terrain of a track and the test grounds. The
// rider's foot probes and the chase camera's ground probe rest on it, and
// the settings page adds it to the menu camera.
inline constexpr int kGroundLayer = 8;
// The mini-map's dots: seen by the map camera only, hidden from the chase
// camera.
inline constexpr int kMapLayer = 9;
// Respawn-zone triggers: a bike whose rider touches one is put back on the
// track.
inline constexpr int kRespawnLayer = 20;
// The finish trigger across the track.
inline constexpr int kFinishLayer = 21;
// The garage corner of the menu (bike, rider, stand), shown to the menu
// camera only while the garage page is open.
inline constexpr int kGarageLayer = 22;
// The riders' body triggers; this layer does not meet itself, so riders
// side by side brush past instead of both falling.
inline constexpr int kRiderContactLayer = 23;
// A second ground the chase camera's probe rests on, apart from the
// terrain; no object of the game's own is on it today.
inline constexpr int kCameraGroundLayer = 24;

// The bit of one layer in a ray or culling mask.
constexpr std::uint32_t LayerMask(int layer) { return 1u << layer; }
// Every layer: a camera that draws everything.
inline constexpr std::uint32_t kEveryLayer = 0xFFFFFFFFu;

}  // namespace moto
