// What makes one of the garage's bikes ride the way it does: engine rating,
// steering, air resistance, gears, the steering limit against speed, wheels,
// suspension, grip and mass. Filled from the catalogue's "tuning" section.
#pragma once
#include <vector>

#include "bike/SpeedCurve.h"
#include "common/MathTypes.h"

namespace moto {

struct BikeTuning {
  float Engine = 80.0f;                // rating: torque = rating x 30 .. 60 N*m
  float Direksiyon_Katsayisi = 1.2f;   // steering coefficient
  float airRes = 2.5f;                 // linear drag = airRes * |v| / 120 per second
  std::vector<float> gearRatios{14.0f, 9.5f, 7.0f, 5.5f, 4.4f, 3.5f};  // engine rpm per rear wheel rpm (the tyre runs near 80 % slip under power)
  SpeedCurve steering{{{0.0f, 32.0f}, {20.0f, 22.0f}, {50.0f, 11.0f}, {90.0f, 6.0f}, {140.0f, 4.0f}}};  // deg vs km/h
  float wheelRadius = 0.33f;           // m
  float wheelMass = 12.0f;             // kg
  float wheelbase = 1.45f;             // m between the axles
  float suspensionDistance = 0.22f;    // m of travel
  float spring = 40000.0f;             // N/m
  float damper = 3500.0f;              // N*s/m
  float forwardExtremum = 1.0f;        // friction coefficient at the curve's peak
  float sidewaysExtremum = 1.0f;
  float mass = 240.0f;                 // kg, bike and rider
  Vec3 inertia{90.0f, 70.0f, 35.0f};   // kg*m^2 about pitch, yaw, roll
  // The centre of mass sits below the tyres' contact line (0.82 m below the
  // axles) so the bike hangs like a pendulum and stays upright; the tyre
  // forces act this far above it, so throttle and cornering barely pitch
  // or roll it, and a turn leans it a little into the bend.
  float tyreForceAboveCoM = -0.05f;    // m
  float comZ = 0.0f;                   // m forward of the middle of the wheelbase
  float zShift = 0.05f;                // m added forward while riding
  Color body{0.85f, 0.1f, 0.1f, 1.0f};
  Color trim{0.12f, 0.12f, 0.14f, 1.0f};
};

}  // namespace moto
