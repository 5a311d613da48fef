#pragma once
// A level's HUD without the template: the UI manager with an object for each of its screens
// and buttons, the level's GameManager with its music, the character's controller and gun
// controller, and its health pool.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "hud/DynamiteCanvas.h"
#include "hud/UIManager.h"
#include "platform/storage/Prefs.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponManager.h"

struct HudFixture {
    test::TestWorld w;
    GameManager* gm = nullptr;
    PlayerController* player = nullptr;
    PlayerHealth* health = nullptr;
    UIManager* ui = nullptr;
    WeaponController* gun = nullptr;
    WeaponManager* weapons = nullptr;
    platform::Object* music = nullptr;

    // `unlock`: the dynamite progress stored before the level starts.
    explicit HudFixture(int unlock = 100) {
        DynamiteCanvas::SetCompletedDynamite(unlock);
        music = w.Create("Music");
        platform::Object* gmObject = w.Create("GameManager");
        gmObject->SetActive(false);
        gm = gmObject->AddComponent<GameManager>();
        gm->music = music;
        gmObject->SetActive(true);
        platform::Object* root = w.Create("UI");
        root->SetActive(false);
        ui = root->AddComponent<UIManager>();
        ui->mainMenu = w.Create("MainMenu", root);
        ui->moneyMenu = w.Create("MoneyMenu", root);
        ui->settingsPanel = Hidden("SettingsPanel", root);
        platform::Object* hud = Hidden("InGameUI", root);
        ui->inGameUI = hud;
        ui->dynamiteCount = Hidden("DynamiteCount", hud);
        ui->dynamiteButton = Hidden("DynamiteButton", hud);
        ui->reloadButton = w.Create("ReloadButton", hud);
        ui->coverButton = Hidden("CoverButtons", hud);
        ui->sniperButton = Hidden("SniperButton", hud);
        ui->winPanel = Hidden("WinPanel", root);
        ui->failPanel = Hidden("FailPanel", root);
        root->SetActive(true);
        platform::Object* character = w.Create("Player");
        character->SetTag("Player");
        player = character->AddComponent<PlayerController>();
        health = character->AddComponent<PlayerHealth>();
        gun = character->AddComponent<WeaponController>();
        weapons = character->AddComponent<WeaponManager>();
        w.Step();
    }

    platform::Object* Hidden(const char* name, platform::Object* parent) {
        platform::Object* o = w.Create(name, parent);
        o->SetActive(false);
        return o;
    }
    static bool Shown(const platform::Ref<platform::Object>& o) { return o && o->ActiveSelf(); }
    void Raise(GameEvent<>& e) {
        e.Raise();
        w.Step();
    }
    // Play has begun: the HUD is up, with the reload button.
    void StartPlay() { Raise(EventManager::OnGameStart); }
};
