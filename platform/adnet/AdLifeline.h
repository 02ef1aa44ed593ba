#pragma once
// Ad clients deliver an ad's events through the scene object the ad is attached to. The lifeline is the small
// component they put on that object: its token dies with the object (destroyed, or its scene unloaded), and from
// then on nothing is delivered to whoever lived there.
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/Object.h"

namespace eng {

class AdLifeline : public Component {
public:
    AdLifeline() = default;
    AdLifeline(const AdLifeline& o) : Component(o) {}  // a copy is a new object with a life of its own
    ~AdLifeline() override { *alive_ = false; }
    void Destroyed() override { *alive_ = false; }

    // The token of `obj`'s lifeline, adding one to it if it has none.
    static std::shared_ptr<const bool> Of(SceneObject& obj);

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Wraps a callback so that it does nothing once `obj` is gone: for completion callbacks handed to a client.
template <class... Args, class Fn>
std::function<void(Args...)> BindToObject(SceneObject& obj, Fn fn) {
    return [alive = AdLifeline::Of(obj), fn = std::move(fn)](Args... args) {
        if (*alive) fn(args...);
    };
}

}  // namespace eng
