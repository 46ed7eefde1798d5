#pragma once
// Tuning of the AI driver; the driver reads it when it starts. Speeds in km/h, times in seconds,
// offsets in metres along the route.

#include "platform/runtime/FieldCodec.h"

namespace bt {

struct AiConfig {
    using IsReflected = void;

    float MaxSpeed = 160;
    float MinSpeed = 30;
    float AccelSensitivity = 1;
    float BrakeSensitivity = 1;
    float ReverceWaitTime = 2;             // standing still this long starts reversing
    float ReverceTime = 2;                 // how long it reverses
    float BetweenReverceTimeForReset = 6;  // stuck again within this: reset onto the road
    float OffsetToFirstTargetPoint = 5;    // speed look-ahead
    float SpeedFactorToFirstTargetPoint = -0.7f;
    float OffsetToSecondTargetPoint = 11;  // steering target
    float SpeedFactorToSecondTargetPoint = 0.6f;
    float LookAngleSppedFactor = 30;  // degrees of bend that bring the minimum speed
    float SetSteerAngleSensitivity = 5;
    float CornerGrip = 9;  // m/s^2 sideways it takes a bend with, at the middle of the skill band
    float Braking = 7;     // m/s^2 it plans to slow down at before a bend

    template <class V>
    static void Reflect(V& v) {
        v("MaxSpeed", &AiConfig::MaxSpeed);
        v("MinSpeed", &AiConfig::MinSpeed);
        v("AccelSensitivity", &AiConfig::AccelSensitivity);
        v("BrakeSensitivity", &AiConfig::BrakeSensitivity);
        v("ReverceWaitTime", &AiConfig::ReverceWaitTime);
        v("ReverceTime", &AiConfig::ReverceTime);
        v("BetweenReverceTimeForReset", &AiConfig::BetweenReverceTimeForReset);
        v("OffsetToFirstTargetPoint", &AiConfig::OffsetToFirstTargetPoint);
        v("SpeedFactorToFirstTargetPoint", &AiConfig::SpeedFactorToFirstTargetPoint);
        v("OffsetToSecondTargetPoint", &AiConfig::OffsetToSecondTargetPoint);
        v("SpeedFactorToSecondTargetPoint", &AiConfig::SpeedFactorToSecondTargetPoint);
        v("LookAngleSppedFactor", &AiConfig::LookAngleSppedFactor);
        v("SetSteerAngleSensitivity", &AiConfig::SetSteerAngleSensitivity);
        v("CornerGrip", &AiConfig::CornerGrip);
        v("Braking", &AiConfig::Braking);
    }
};

}  // namespace bt
