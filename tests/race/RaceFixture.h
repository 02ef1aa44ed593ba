#pragma once
// Shared by the race tests: registration, a short straight path, and moving a collider into a trigger.
#include <string>
#include <vector>

#include "opponents/Register.h"
#include "platform/engine/Media.h"
#include "platform/path/SplinePath.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "race/Register.h"
#include "rider/Register.h"
#include "tests/support/EngineFixture.h"

namespace race_test {

class RaceFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        game_state::RegisterSharedState();
        RegisterOpponentsComponents();
        RegisterRiderComponents();
        RegisterRaceComponents();
        eng::RegisterPathComponents();
    }

    // A straight open path along +Z from 0 to `length`, nodes every 10 units, each node's custom value given.
    static eng::SplinePath& StraightPath(eng::Scene& s, const std::string& name, float length = 30.f,
                                         float custom = 0.f) {
        auto& path = s.CreateObject(name).Attach<eng::SplinePath>();
        path.closed = false;
        for (float z = 0.f; z <= length + 0.001f; z += 10.f) path.nodes.push_back({{0.f, 0.f, z}, custom});
        return path;
    }

    static eng::SceneObject& Body(eng::Scene& s, const std::string& name, const std::string& tag = "Untagged",
                                 eng::Vec3 at = {100.f, 0.f, 0.f}) {
        auto& o = s.CreateObject(name);
        o.setTag(tag);
        o.transform.setLocalPosition(at);
        o.Attach<eng::SphereCollider>();
        return o;
    }

    static eng::SceneObject& Trigger(eng::Scene& s, const std::string& name, eng::Vec3 at = {0.f, 0.f, 0.f}) {
        auto& o = s.CreateObject(name);
        o.transform.setLocalPosition(at);
        o.Attach<eng::BoxCollider>().setTrigger(true);
        return o;
    }

    // Moves `body` into `trigger` for one frame and out again for the next, so the next entry is new.
    void PassThrough(eng::SceneObject& body, const eng::SceneObject& trigger) {
        const eng::Vec3 away = body.transform.position();
        body.transform.setPosition(trigger.transform.position());
        Frames(1);
        body.transform.setPosition(away);
        Frames(1);
    }

    // A seed whose first draw in [lo, hi) is `want`, for components that draw once when they start.
    static uint64_t SeedDrawing(int lo, int hi, int want) {
        for (uint64_t seed = 1;; ++seed) {
            eng::Random r(seed);
            if (r.Range(lo, hi) == want) return seed;
        }
    }

    static void Mode(std::optional<std::string> mode) { LevelSelection_ScriptState::modeSelection = std::move(mode); }

    int LogCount(const std::string& line) const {
        int n = 0;
        for (const auto& l : engine.log().lines()) n += l == line;
        return n;
    }
};

}  // namespace race_test
