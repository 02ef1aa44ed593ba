#pragma once
// Menu scenes built in code: plain objects, a recording stand-in for the ad manager on "AddCall", and button
// presses delivered in the input phase of a frame, where the UI delivers them.
#include <functional>
#include <string>

#include "frontend/Register.h"
#include "platform/engine/Media.h"
#include "platform/ui/Ui.h"
#include "tests/support/AdRecorder.h"
#include "tests/support/EngineFixture.h"

namespace frontend_test {

using testing_support::AdRecorder;

class FrontendFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        eng::RegisterUiComponents();
        eng::RegisterMediaComponents();
        game_state::RegisterSharedState();
        RegisterFrontendComponents();
        AdRecorder::Register();
    }

    static eng::SceneObject& Obj(eng::Scene& s, const std::string& name, bool active = true,
                                eng::SceneObject* parent = nullptr) {
        auto& o = s.CreateObject(name, parent);
        o.SetShown(active);
        return o;
    }
    static eng::Text& TextObj(eng::Scene& s, const std::string& name, const std::string& text = "") {
        auto& t = Obj(s, name).Attach<eng::Text>();
        t.text = text;
        return t;
    }
    static void AddCall(eng::Scene& s) { Obj(s, "AddCall").Attach<AdRecorder>(); }

    // Runs `press` in the input phase of the next frame, then runs that frame.
    void PressDuringFrame(std::function<void()> press) {
        auto pending = std::make_shared<std::function<void()>>(std::move(press));
        engine.AddInputHandler([pending] {
            if (*pending) std::exchange(*pending, nullptr)();
        });
        engine.Frame();
    }
    void Press(eng::SceneObject& target, const std::string& method) {
        PressDuringFrame([&target, method] { target.CallByName(method); });
    }
    void Press(eng::SceneObject& target, const std::string& method, const std::string& name) {
        PressDuringFrame([&target, method, name] { target.CallByName(method, name); });
    }
};

}  // namespace frontend_test
