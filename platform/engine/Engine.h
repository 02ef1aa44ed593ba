#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Gui.h"
#include "platform/engine/HookList.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/SequenceRunner.h"
#include "platform/engine/Time.h"

namespace eng {

class Store;

struct SceneLoad {
    float progress = 0.f;  // 0..1; reaches 1 when the new scene is in place
    bool isDone = false;
    bool activateWhenReady = true;
};

using SceneBuilder = std::function<void(Scene&)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game (the last one made and still alive); timed sequences use it.
    static Engine* Current();

    // The build list and the scene loaded from it.
    void RegisterScene(std::string name, SceneBuilder builder);
    void SetBuildList(std::vector<std::string> names);
    const std::vector<std::string>& buildList() const { return buildList_; }
    // Outside a frame the scene switches at once; inside one, at the end of that frame.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    Scene& scene() { return *scene_; }
    const Scene& scene() const { return *scene_; }
    bool hasScene() const { return scene_ != nullptr; }
    // Frames an asynchronous load takes before it switches (progress steps through them).
    void SetAsyncLoadFrames(int n) { asyncFrames_ = n < 1 ? 1 : n; }
    const SceneLoad* pendingLoad() const { return async_.get(); }
    // Called after every scene switch (the driver resets per-scene state, the UI lays out).
    void OnSceneLoaded(std::function<void(Scene&)> f) { sceneLoaded_.push_back(std::move(f)); }

    // Objects of the loaded scene; finding by name or tag sees shown objects only.
    SceneObject* Find(std::string_view name) const { return scene_ ? scene_->Find(name) : nullptr; }
    SceneObject* FindTagged(std::string_view tag) const { return scene_ ? scene_->FindTagged(tag) : nullptr; }
    void FindAllTagged(std::string_view tag, std::vector<SceneObject*>& out) const {
        if (scene_) scene_->FindAllTagged(tag, out);
    }
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr) { return scene_->CreateObject(std::move(name), parent); }
    // A copy of `original` and its children, references inside it remapped to the copy; wakes at once.
    SceneObject& Copy(const SceneObject& original, SceneObject* parent = nullptr);
    void Destroy(SceneObject& obj, float delay = 0.f);

    // One logic frame, in the order Lifecycle.h states.
    void Frame();
    bool inFrame() const { return inFrame_; }
    // Hooks the driver and the UI plug into the input phase at the start of each frame.
    void AddInputHandler(std::function<void()> f) { inputHandlers_.push_back(std::move(f)); }

    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    const Log& log() const { return log_; }
    Gui& gui() { return gui_; }
    Screen& screen() { return screen_; }
    Platform& platform() { return app_; }
    void SetScreenSize(int w, int h);
    Store& store() { return store_ ? *store_ : OwnStore(); }
    void SetStore(Store* s) { store_ = s; }
    // The game's settings (ids and keys of the ad networks, store links, ...): a JSON document from assets/.
    const Json& settings() const { return settings_; }
    void SetSettings(Json s) { settings_ = std::move(s); }

    void WriteLog(std::string_view line) { log_.Write(line); }

    // What a component's scheduled calls and sequences go through.
    void Schedule(Component& c, const MethodInfo& m, float delay, float interval, bool repeating);
    void CancelScheduled(Component& c, const MethodInfo* m);  // nullptr: all of the component's
    bool IsScheduled(const Component& c, const MethodInfo& m) const;
    void StartSequence(Component& c, Sequence r);
    void StopSequencesOf(const Component* c, const SceneObject* obj);
    void SuspendCurrentSequence(double wakeTick, long wakeFrame);

    // Scratch lists for activation changes, reused so showing and hiding objects does not allocate.
    std::vector<SceneObject*>& AcquireActivationBuffer();
    void ReleaseActivationBuffer() { --activationDepth_; }

    // Counts for benchmarks and tests.
    std::size_t scheduledCount() const { return scheduler_.size(); }
    std::size_t sequenceCount() const { return sequences_.size(); }

private:
    friend class SceneObject;
    friend class Component;
    friend class Scene;

    struct DelayedDestroy {
        SceneObject* obj;
        double dueTick;
    };

    Store& OwnStore();
    void SwitchScene(int buildIndex, const std::string& name);
    void UnloadScene();
    void ComponentBecameActive(Component& c);
    void ComponentBecameInactive(Component& c);
    void RegisterComponent(Component& c);
    void DestroyNow(SceneObject& obj);
    void RunStarts();
    void RunFixedSteps();
    void RunTriggers();
    void RunScheduled();
    void RunSequences();
    void RunGui();
    void FlushDestroyed();

    std::unordered_map<std::string, SceneBuilder> builders_;
    std::vector<std::string> buildList_;
    std::unique_ptr<Scene> scene_;
    bool building_ = false;
    bool inFrame_ = false;
    int pendingLoadIndex_ = -2;  // -2: none
    std::string pendingLoadName_;
    std::shared_ptr<SceneLoad> async_;
    std::string asyncName_;
    int asyncFramesLeft_ = 0;
    int asyncFrames_ = 3;
    std::vector<std::function<void(Scene&)>> sceneLoaded_;
    std::vector<std::function<void()>> inputHandlers_;

    HookList tickers_, fixedTickers_, guiDrawers_;
    std::vector<Component*> rectListeners_;
    std::vector<Component*> pendingStart_;
    std::vector<TriggerWorld::Pair> entered_;
    TriggerWorld triggers_;
    Scheduler scheduler_;
    SequenceRunner sequences_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<SceneObject*> destroyQueue_;
    bool listsDirty_ = false;
    std::deque<std::vector<SceneObject*>> activationBuffers_;  // deque: nested activations keep their lists
    std::size_t activationDepth_ = 0;

    Time time_;
    Input input_;
    Random random_;
    eng::Log log_;
    Gui gui_;
    Screen screen_;
    Platform app_;
    Store* store_ = nullptr;
    Json settings_ = Json::object();
    std::unique_ptr<Store> ownStore_;
    Engine* previous_ = nullptr;
};

}  // namespace eng
