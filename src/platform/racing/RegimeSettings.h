#pragma once
// One race regime: its scene, the cars that may appear in it, the AI tuning, and the steering
// and grip help the cars apply. A drift regime (DriftRegimeSettings) adds drift scoring.

#include <memory>
#include <string>
#include <vector>

#include "platform/racing/AiConfig.h"
#include "platform/racing/CarPreset.h"
#include "platform/racing/WheelConfig.h"

namespace bt {

class RegimeSettings {
  public:
    RegimeSettings() = default;
    virtual ~RegimeSettings() = default;

    // --- the regime's cars: dead entries are dropped from the stored list on every read
    [[nodiscard]] std::vector<std::shared_ptr<const CarPreset>> AvailableCars();
    void AddAvailableCar(std::shared_ptr<const CarPreset> car);
    [[nodiscard]] size_t StoredCarCount() const noexcept { return m_AvailableCars.size(); }

    // --- read-only views of the data
    [[nodiscard]] const std::string& RegimeName() const noexcept { return m_RegimeName; }
    [[nodiscard]] const std::string& RegimeSceneName() const noexcept { return m_RegimeSceneName; }
    [[nodiscard]] const std::string& RegimeCaption() const noexcept { return m_RegimeCaption; }
    [[nodiscard]] const std::string& RegimeImage() const noexcept { return m_RegimeImage; }
    [[nodiscard]] const AiConfig& GetAiConfig() const noexcept { return m_AiConfog; }
    [[nodiscard]] bool EnableSteerAngleMultiplier() const noexcept {
        return m_EnableSteerAngleMultiplier;
    }
    [[nodiscard]] float MinSteerAngleMultiplier() const noexcept {
        return m_MinSteerAngleMultiplier;
    }
    [[nodiscard]] float MaxSteerAngleMultiplier() const noexcept {
        return m_MaxSteerAngleMultiplier;
    }
    [[nodiscard]] float MaxSpeedForMinAngleMultiplier() const noexcept {
        return m_MaxSpeedForMinAngleMultiplier;
    }
    [[nodiscard]] float SteerAngleChangeSpeed() const noexcept { return m_SteerAngleChangeSpeed; }
    [[nodiscard]] float MinSpeedForSteerHelp() const noexcept { return m_MinSpeedForSteerHelp; }
    [[nodiscard]] float HelpSteerPower() const noexcept { return m_HelpSteerPower; }
    [[nodiscard]] float OppositeAngularVelocityHelpPower() const noexcept {
        return m_OppositeVelocityHelpPower;
    }
    [[nodiscard]] float PositiveAngularVelocityHelpPower() const noexcept {
        return m_PositiveAngularVelocityHelpPower;
    }
    [[nodiscard]] float MaxAngularVelocityHelpAngle() const noexcept {
        return m_MaxAngularVelocityHelpAngle;
    }
    [[nodiscard]] float AngularVelucityInMaxAngle() const noexcept {
        return m_AngularVelucityInMaxAngle;
    }
    [[nodiscard]] float AngularVelucityInMinAngle() const noexcept {
        return m_AngularVelucityInMinAngle;
    }
    [[nodiscard]] float HandBrakeForwardStiffness() const noexcept {
        return m_HandBrakeForwardStiffness;
    }
    [[nodiscard]] float HandBrakeSidewaysStiffness() const noexcept {
        return m_HandBrakeSidewaysStiffness;
    }
    [[nodiscard]] WheelConfig FrontWheelsConfig() const { return m_FrontWheelsConfig; }
    [[nodiscard]] WheelConfig RearWheelsConfig() const { return m_RearWheelsConfig; }
    [[nodiscard]] virtual bool IsDrift() const noexcept { return false; }

    // --- data (the settings file writes these)
    std::string m_RegimeName;
    std::string m_RegimeSceneName;
    std::vector<std::weak_ptr<const CarPreset>> m_AvailableCars;
    AiConfig m_AiConfog;
    std::string m_RegimeCaption;
    std::string m_RegimeImage;  // picture asset name
    bool m_EnableSteerAngleMultiplier = true;
    float m_MinSteerAngleMultiplier = 0.05f;
    float m_MaxSteerAngleMultiplier = 1;
    float m_MaxSpeedForMinAngleMultiplier = 250;  // km/h
    float m_SteerAngleChangeSpeed = 1;
    float m_MinSpeedForSteerHelp = 20;
    float m_HelpSteerPower = 0.8f;
    float m_OppositeVelocityHelpPower = 0.1f;
    float m_PositiveAngularVelocityHelpPower = 0.1f;
    float m_MaxAngularVelocityHelpAngle = 90;
    float m_AngularVelucityInMaxAngle = 0.5f;
    float m_AngularVelucityInMinAngle = 4;
    float m_HandBrakeForwardStiffness = 0.5f;
    float m_HandBrakeSidewaysStiffness = 0.5f;
    WheelConfig m_FrontWheelsConfig;
    WheelConfig m_RearWheelsConfig;
};

// A regime scored by drifting: points for sliding fast, the race rules' drift variant.
class DriftRegimeSettings : public RegimeSettings {
  public:
    [[nodiscard]] bool IsDrift() const noexcept override { return true; }

    float m_MinAngleForDrift = 10;  // degrees between heading and velocity
    float m_MinSpeedForDrift = 5;   // metres per second
    float m_ScorePerSecond = 100;   // at the minimum angle and speed
};

}  // namespace bt
