// What makes one of the garage's bikes ride the way it does: engine rating,
// steering, air resistance, gears, the steering limit against speed, tyre
// grip, wheels, suspension and mass. One settings struct with its defaults
// and units, filled from the catalogue's "tuning" section
// (bike/CatalogueTuning.cpp); the bike builder hands it to MBike, which
// keeps its runtime state (speed, gear, engine speed, grip loss) apart.
#pragma once
#include <vector>

#include "bike/SpeedCurve.h"
#include "common/MathTypes.h"
#include "progress/Catalogue.h"

namespace moto {

// The tyres' friction curves. Stiffness is a plain multiplier of the
// curve's force. The stiffnesses are the game's handling rules, the same
// for every bike: 4 along the tyre and 3.5 across it at set-up; the drive
// step puts the rear back to 4 along and 3.5 across, and the brake's
// release (later in the same step) sets the rear across to 4 and the front
// across to 3.5. So a bike that is not braking rides with more side grip at
// the rear than at the front, and only the brake lets the tail step out.
struct TyreGrip {
  float extremumSlip = 0.8f;           // slip at the curve's peak
  float asymptoteSlip = 0.9f;          // slip where the curve levels off
  float asymptoteValue = 1.4f;         // friction coefficient beyond it
  float forwardExtremum = 1.0f;        // friction coefficient at the peak along the tyre (per bike)
  float sidewaysExtremum = 1.0f;       // and across it
  float forwardStiffness = 4.0f;       // both wheels along the tyre at set-up; the rear's whenever it drives
  float sidewaysStiffness = 3.5f;      // both wheels across at set-up; the rear's in the drive step, the
                                       // front's whenever the brake is off
  float rearSidewaysStiffness = 4.0f;  // the rear across whenever the brake is off
};

// The settings MBike holds as its own fields (it derives from this): the
// drive train and handling values of one bike.
struct BikeHandling {
  float Engine = 80.0f;               // rating: level-ground torque (Engine + (Engine - 63) / 3) x 30 N*m
  float Direksiyon_Katsayisi = 1.2f;  // steer = input x limit x (this + (Engine - 63) / 60) x 0.8
  float airRes = 2.5f;                // linear drag = airRes * |v| / 120 per second
  float zShift = 0.05f;               // m added forward to the centre of mass while riding
  float MaxEngineRPM = 7500.0f;       // rpm: upshift threshold and limiter value
  float EngineRedline = 7800.0f;      // rpm: limiter threshold
  float MinEngineRPM = 1500.0f;       // rpm: idle and downshift reference
  // Engine rpm per rear wheel rpm, lowest gear first (the tyre runs near
  // 80 % slip under power).
  std::vector<float> GearRatio{14.0f, 9.5f, 7.0f, 5.5f, 4.4f, 3.5f};
  // The steering limit: degrees of steer against km/h.
  SpeedCurve wheelbarRestrictCurve{
      {{0.0f, 32.0f}, {20.0f, 22.0f}, {50.0f, 11.0f}, {90.0f, 6.0f}, {140.0f, 4.0f}}};
  TyreGrip grip;
};

// A whole bike: the handling above and what the builder makes of the rest.
struct BikeTuning : BikeHandling {
  float wheelRadius = 0.33f;          // m
  float wheelMass = 12.0f;            // kg
  float wheelbase = 1.45f;            // m between the axles
  float suspensionDistance = 0.22f;   // m of travel
  float spring = 40000.0f;            // N/m
  float damper = 3500.0f;             // N*s/m
  float mass = 240.0f;                // kg, bike and rider
  Vec3 inertia{90.0f, 70.0f, 35.0f};  // kg*m^2 about pitch, yaw, roll
  // The centre of mass sits below the tyres' contact line (0.82 m below the
  // axles) so the bike hangs like a pendulum and stays upright; the tyre
  // forces act this far above it, so throttle and cornering barely pitch
  // or roll it, and a turn leans it a little into the bend.
  float tyreForceAboveCoM = -0.1f;  // m
  float comZ = 0.0f;                // m forward of the middle of the wheelbase
  Color body{0.85f, 0.1f, 0.1f, 1.0f};
  Color trim{0.12f, 0.12f, 0.14f, 1.0f};
  CatalogueBikeModel model;  // how it is drawn (bike/BikeModel.h), never how it rides
};

}  // namespace moto
