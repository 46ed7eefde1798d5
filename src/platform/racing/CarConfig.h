#pragma once
// The engine, gearbox and brake tuning of one car. The car's driving model reads it every step,
// so a change (the loadout's steering and revolutions) takes effect at once.

#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/runtime/FieldCodec.h"

namespace bt {

enum class DriveType { AWD = 0, FWD = 1, RWD = 2 };

struct CarConfig {
    using IsReflected = void;

    float MaxSteerAngle = 25;  // degrees
    bt::DriveType DriveType = bt::DriveType::RWD;
    bool AutomaticGearBox = true;
    float MaxMotorTorque = 150;
    AnimationCurve MotorTorqueFromRpmCurve;  // torque factor over engine speed / MaxRPM; empty: 1
    float MaxRPM = 7000;
    float MinRPM = 700;
    float CutOffRPM = 6800;
    float CutOffOffsetRPM = 500;
    float CutOffTime = 0.1f;           // seconds
    float ProbabilityBackfire = 0.2f;  // 0..1, per cut-off
    float RpmToNextGear = 6500;
    float RpmToPrevGear = 4500;
    float MaxForwardSlipToBlockChangeGear = 0.5f;
    float RpmEngineToRpmWheelsLerpSpeed = 15;
    std::vector<float> GearsRatio;  // forward gears, first gear first
    float MainRatio = 1;
    float ReversGearRatio = 1;
    float MaxBrakeTorque = 1000;
    float TargetSpeedIfBrakingGround = 20;
    float BrakingSpeedOneWheelTime = 2;  // seconds

    template <class V>
    static void Reflect(V& v) {
        v("MaxSteerAngle", &CarConfig::MaxSteerAngle);
        v("DriveType", &CarConfig::DriveType);
        v("AutomaticGearBox", &CarConfig::AutomaticGearBox);
        v("MaxMotorTorque", &CarConfig::MaxMotorTorque);
        v("MotorTorqueFromRpmCurve", &CarConfig::MotorTorqueFromRpmCurve);
        v("MaxRPM", &CarConfig::MaxRPM);
        v("MinRPM", &CarConfig::MinRPM);
        v("CutOffRPM", &CarConfig::CutOffRPM);
        v("CutOffOffsetRPM", &CarConfig::CutOffOffsetRPM);
        v("CutOffTime", &CarConfig::CutOffTime);
        v("ProbabilityBackfire", &CarConfig::ProbabilityBackfire);
        v("RpmToNextGear", &CarConfig::RpmToNextGear);
        v("RpmToPrevGear", &CarConfig::RpmToPrevGear);
        v("MaxForwardSlipToBlockChangeGear", &CarConfig::MaxForwardSlipToBlockChangeGear);
        v("RpmEngineToRpmWheelsLerpSpeed", &CarConfig::RpmEngineToRpmWheelsLerpSpeed);
        v("GearsRatio", &CarConfig::GearsRatio);
        v("MainRatio", &CarConfig::MainRatio);
        v("ReversGearRatio", &CarConfig::ReversGearRatio);
        v("MaxBrakeTorque", &CarConfig::MaxBrakeTorque);
        v("TargetSpeedIfBrakingGround", &CarConfig::TargetSpeedIfBrakingGround);
        v("BrakingSpeedOneWheelTime", &CarConfig::BrakingSpeedOneWheelTime);
    }
};

}  // namespace bt
