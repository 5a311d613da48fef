#pragma once
// The privacy consent flow and its shared state. At start-up the ad start-up calls Init with
// the continuation that starts the ad service: the consent platform refreshes what it knows,
// shows its consent form where the law asks for one, and once ads may be requested (or the
// platform failed) the continuation is released, once, on the main thread.
//
// GdprType tells which privacy choice the player can revisit: the platform's privacy options
// (Default), the custom notice with its do-not-sell switch for the custom US region (Custom),
// or nothing (None). The do-not-sell choice is stored under "com.kovogdpr.doNotSell".
//
// One instance, kept across scene loads; Instance() finds or makes it.
#include <functional>
#include <optional>
#include <vector>

#include "platform/outside/Consent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class CustomGdpr;

enum class GdprType { Default = 0, Custom = 1, None = 2 };

class GdprManager : public platform::Component {
public:
    static constexpr const char* kObjectName = "GdprManager";
    static constexpr const char* kDoNotSellKey = "com.kovogdpr.doNotSell";

    // Scene data: the custom notice.
    platform::Ref<CustomGdpr> customGdpr;

    // The live instance; else the first one in the loaded scenes; else a new object.
    static GdprManager* Instance();

    // Runs the flow; `initAdManager` runs once, on the main thread, when ads may start. A
    // later Init before the flow has finished replaces the continuation.
    void Init(std::function<void()> initAdManager);
    // Runs `action` when the flow has finished (at once if it has).
    static void SubscribeOnInitialize(std::function<void()> action);
    static bool IsInitialized() { return _isInitialized; }

    static bool IsDoNotSell();
    static void SetIsDoNotSell(bool value);
    static GdprType GetGdprType();
    static void ShowPrivacyOptionsForm();
    static void OpenCustomGdpr();
    static void CloseCustomGdpr();

    void Awake() override;

    // The steps of the flow.
    void OnConsentInfoUpdated(const std::optional<platform::FormError>& error);
    void InitAdManager();

    // Forgets the flow's shared state (tests: a new launch).
    static void ResetForTests();

private:
    static inline std::vector<std::function<void()>> _onInitialized;
    static inline bool _isInitialized = false;
    static inline platform::Ref<GdprManager> _instance;
    static inline std::optional<bool> _isDoNotSell;

    bool _isInitAdManagerCalled = false;
    std::function<void()> _initAdManager;
};
