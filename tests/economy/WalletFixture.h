#pragma once
// A wallet as the money panel holds it: the balance label, the icon pool, the panel's icon
// and the flying-icon template, under a canvas.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/SceneFile.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "support/UiTest.h"

template <class W>
struct WalletFixture {
    test::TestWorld w;
    W* wallet = nullptr;
    platform::Text* label = nullptr;
    platform::Object* pool = nullptr;
    platform::Object* icon = nullptr;

    explicit WalletFixture(int startBalance = 0, const char* iconTemplate = "ui/CoinIcon") {
        platform::PrefsStore::SetInt(W::kBalanceKey, startBalance);
        platform::Canvas* canvas = test::AddCanvas(w);
        platform::Object* panel =
            test::AddRect(w, canvas->GetObject(), "Panel", {200, 1800}, {330, 100})->GetObject();
        label = test::AddRect(w, panel, "Amount", {200, 50}, {200, 100})
                    ->GetObject()
                    ->template AddComponent<platform::Text>();
        pool = test::AddRect(w, panel, "Pool", {50, 50}, {0, 0})->GetObject();
        icon = test::AddRect(w, panel, "Icon", {50, 50}, {72, 72})->GetObject();
        wallet = panel->AddComponent<W>();
        wallet->_goldText = label;
        wallet->_pool = pool;
        wallet->_coinUIIcon = icon;
        std::string error;
        wallet->_coinUI.name = iconTemplate;
        wallet->_coinUI.asset = platform::TemplateAsset::Load(iconTemplate, &error);
        EXPECT_TRUE(wallet->_coinUI) << error;
        w.Step();  // start: the label shows the balance
    }

    struct Frame {
        long long number;
        platform::Color color;
    };
    // The label after every frame until the counting display is over (its colour is back to
    // the default); the last entry is that frame.
    std::vector<Frame> CountFrames(int maxFrames = 100000) {
        std::vector<Frame> shown;
        for (int i = 0; i < maxFrames; ++i) {
            w.Step();
            shown.push_back({std::stoll(label->text), label->color});
            if (label->color == wallet->_defaultColor) break;
        }
        return shown;
    }

    // Icons launched (taken from the pool and sent flying) over the next `seconds`.
    int IconsLaunched(float seconds) {
        std::vector<platform::Object*> flying;
        int launched = 0;
        const double end = platform::Time::RealTime() + seconds;
        while (platform::Time::RealTime() < end) {
            w.Step();
            std::vector<platform::Object*> now;
            for (platform::Transform* c : wallet->transform().Children()) {
                platform::Object* o = c->GetObject();
                if (o == pool || o == icon || o == label->GetObject() || !o->ActiveSelf()) continue;
                now.push_back(o);
                if (std::find(flying.begin(), flying.end(), o) == flying.end()) ++launched;
            }
            flying = now;
        }
        return launched;
    }
};
