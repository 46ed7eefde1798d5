#pragma once
// The fixed numbers of a car's driving model: how its wheel springs follow from the axle set-up,
// how fast it steers, when the gearbox shifts, how hard it brakes on its own, and when it counts
// as lying on its roof. The per-car set-up (CarConfig, WheelConfig) says what differs between
// cars; these hold for every car. Changing one changes how every race plays.

namespace bt {

struct VehicleTuning {
    // --- suspension, built from a WheelConfig when the car is put on its wheels
    float gravity = 9.81f;               // metres per second squared
    float referenceDamper = 4500;        // the damper value that gives the factors below
    float suspensionCompression = 0.3f;  // share of critical damping while compressing
    float suspensionRelaxation = 0.5f;   // share of critical damping while extending
    float travelCmPerMetre = 100;  // the wheel's travel limit, in the physics engine's centimetres
    float travelSlack = 1.5f;      // travel limit over the suspension distance
    float maxSuspensionForceInWeights = 4;  // strongest spring push, in the car's own weights
    float rollInfluence = 0.05f;            // share of the side force that rolls the body

    // --- steering
    float minSteerRateAngle = 1;  // degrees: a tiny maximum angle still turns at this rate
    float steerRate = 5;          // maximum angles per second the wheels turn

    // --- gearbox
    float cutOffShareOfMaxRpm = 0.97f;   // the cut-off never passes this share of MaxRPM
    float upShiftShareOfCutOff = 0.96f;  // the latest upshift, a share of the cut-off
    float downShiftShareOfUp = 0.7f;     // the latest downshift, a share of the upshift point
    float shiftTime = 0.3f;              // seconds between shifts
    float reverseBelowSpeed = 1;         // m/s forward under which braking selects reverse
    float forwardAboveSpeed = -1;        // m/s forward over which throttle leaves reverse
    float minWheelRadius = 0.05f;        // metres: a smaller rear wheel counts as this one

    // --- brakes, as shares of one wheel's brake impulse
    float brakeAxles = 2;             // the brake torque is shared by the two axles
    float pedalMinSpeed = 0.5f;       // m/s along the motion before the pedal brakes
    float engineBrakeShare = 0.05f;   // off the throttle and the pedal
    float handBrakeShare = 2;         // on the rear wheels
    float brakingGroundShare = 0.5f;  // at least this on slowing ground (grass, sand)

    // --- slip and the roof
    float sidewaysSlipSpeed = 10;  // m/s sideways that counts as full slip
    float upsideDownUpY = 0.2f;    // the car's up under this height counts as on its roof
    float resetLift = 0.5f;        // metres above the route a reset car is put
};

}  // namespace bt
