/*
 * Runs the game loop over one loaded scene and carries out the loading, copying and destroying of
 * its objects. Frame calls the phases in a fixed order, with FlushDestroyed between them. Inside a
 * frame, Destroy and LoadScene only record the request: objects go at the next flush, the scene
 * changes after the last phase. Hook lists, queues and the scheduler hold plain pointers into the
 * scene, so UnloadScene empties them before it frees the scene.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/store/Store.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
// Slack for rounding in tick sums: at tick 30, a call due at 30.0000001 still runs instead of
// waiting a frame.
constexpr double kTickEpsilon = 1e-6;

}  // namespace

Engine::Engine() {
    // Engines form a chain: the one current before is kept here, and the destructor makes it
    // current again.
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Unloading comes first, so the Disabled and Destroyed hooks still find the engine's members
    // alive.
    UnloadScene();
    if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

Store& Engine::OwnStore() {
    ownStore_ = std::make_unique<Store>();
    store_ = ownStore_.get();
    return *store_;
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

void Engine::SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

void Engine::LoadScene(std::string_view name) {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    // A registered scene outside the build list is allowed and gets index -1, which is distinct
    // from the -2 that means no load is pending.
    const int index = it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
    if (!builders_.count(std::string(name))) throw std::runtime_error("no scene named \"" + std::string(name) + "\"");
    // Switching now would free components whose hooks are still on the call stack. When several
    // loads are asked for in one frame, the last one wins.
    if (inFrame_) {
        pendingLoadIndex_ = index;
        pendingLoadName_ = name;
    } else {
        SwitchScene(index, std::string(name));
    }
}

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size()))
        throw std::runtime_error("no scene at build index " + std::to_string(buildIndex));
    LoadScene(buildList_[buildIndex]);
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(std::string_view name) {
    if (!builders_.count(std::string(name))) throw std::runtime_error("no scene named \"" + std::string(name) + "\"");
    // A new request replaces a pending one, whose handle then gets no further updates.
    async_ = std::make_shared<SceneLoad>();
    asyncName_ = name;
    asyncFramesLeft_ = asyncFrames_;
    return async_;
}

void Engine::UnloadScene() {
    if (!scene_) return;
    sequences_.Clear();
    scheduler_.Clear();
    delayedDestroys_.clear();
    destroyQueue_.clear();
    for (auto& obj : scene_->objects_) {
        // DestroyNow has already run the hooks of these objects.
        if (obj->destroyed_) continue;
        obj->destroyed_ = true;
        obj->shownInTree_ = false;
        for (std::size_t i = 0; i < obj->components_.size(); ++i) {
            Component* c = obj->components_[i].get();
            if (c->enabledState_) {
                c->enabledState_ = false;
                c->due_ = false;
                c->Disabled();
            }
            // Destroyed is paired with waking: a component that never woke is not told.
            if (c->awoken_) c->Destroyed();
        }
    }
    // Destroyed may have started sequences or scheduled calls; they die with the scene.
    sequences_.Clear();
    scheduler_.Clear();
    tickers_.Clear();
    fixedTickers_.Clear();
    guiDrawers_.Clear();
    rectListeners_.clear();
    pendingStart_.clear();
    triggers_.Clear();
    scene_.reset();
}

void Engine::SwitchScene(int buildIndex, const std::string& name) {
    UnloadScene();
    scene_ = std::make_unique<Scene>(*this, name, buildIndex);
    building_ = true;
    try {
        builders_.at(name)(*scene_);
    } catch (...) {
        building_ = false;
        // A builder that throws leaves no scene loaded, and the caller gets its exception.
        UnloadScene();
        throw;
    }
    building_ = false;
    // RefreshEnabledState needs live_, so nothing built so far could become enabled before this
    // point.
    for (auto& o : scene_->objects_) o->live_ = true;
    // Every object of the scene takes its state before any component wakes, so Wake can find any shown object.
    std::vector<SceneObject*>& changed = AcquireActivationBuffer();
    for (std::size_t i = 0; i < scene_->objects_.size(); ++i) {
        SceneObject* o = scene_->objects_[i].get();
        if (!o->parent_ && !o->destroyed_) o->MarkTree(true, changed);
    }
    for (std::size_t i = 0; i < changed.size(); ++i) changed[i]->NotifyTreeChange();
    ReleaseActivationBuffer();
    for (auto& f : sceneLoaded_) f(*scene_);
}

// Buffers are used as a stack: an activation started inside another takes the next one and leaves
// the outer list untouched. Each call must be matched by ReleaseActivationBuffer.
std::vector<SceneObject*>& Engine::AcquireActivationBuffer() {
    if (activationDepth_ == activationBuffers_.size()) activationBuffers_.emplace_back();
    auto& b = activationBuffers_[activationDepth_++];
    b.clear();
    return b;
}

// The type's hook bits choose the lists, so a phase visits only components that have its hook.
void Engine::RegisterComponent(Component& c) {
    const uint32_t h = c.type_->hooks;
    if (h & kHookTick) tickers_.Add(&c, c.type_->tickLoop);
    if (h & kHookFixedTick) fixedTickers_.Add(&c, c.type_->fixedTickLoop);
    if (h & kHookGui) guiDrawers_.Add(&c, c.type_->guiLoop);
    if (h & kHookRectChange) rectListeners_.push_back(&c);
    // Answered from the component's type after the first of it: a scene load registers hundreds.
    if (auto* col = SceneObject::As<Collider>(&c)) triggers_.Add(*col);
}

void Engine::ComponentBecameActive(Component& c) {
    // startQueued_ prevents a second entry when a component is switched off and on before
    // RunStarts; started_ makes Begin run once in its life.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
}

// Works in two passes: the first makes all objects and notes which copy belongs to which source,
// the second remaps the fields. Remapping during the first pass would miss references to objects
// not copied yet.
SceneObject& Engine::Copy(const SceneObject& original, SceneObject* parent) {
    RemapTable table;
    std::vector<std::pair<const SceneObject*, SceneObject*>> made;
    const bool wasBuilding = building_;
    building_ = true;  // the copy wakes only once it is whole
    std::function<SceneObject&(const SceneObject&, SceneObject*)> copy = [&](const SceneObject& src,
                                                                         SceneObject* p) -> SceneObject& {
        SceneObject& dst = scene_->CreateObject(&src == &original ? src.name_ + "(Clone)" : src.name_, p);
        dst.setTag(src.tag_);
        dst.shown_ = src.shown_;
        dst.transform.setLocalPosition(src.transform.localPosition());
        dst.transform.setLocalRotation(src.transform.localRotation());
        dst.transform.setLocalScale(src.transform.localScale());
        table.objects[&src] = &dst;
        made.emplace_back(&src, &dst);
        for (auto& c : src.components_) {
            if (!c->type_->clone) {
                // Restored before the throw, or later objects would be treated as still under
                // construction.
                building_ = wasBuilding;
                throw std::runtime_error("component " + c->type_->name + " on \"" + src.Path() + "\" cannot be copied");
            }
            dst.Adopt(c->type_->clone(dst.ComponentMemory(*c->type_), *c), *c->type_);
        }
        for (auto* ch : src.children_)
            if (!ch->destroyed_) copy(*ch, &dst);
        return dst;
    };
    SceneObject& root = copy(original, parent);
    // Local values were copied, but a copy without a parent must stand where the original stands
    // in the world. An original at local x 1 under an unrotated, unscaled parent at x 5 gives a
    // copy at x 6.
    if (!parent) {
        root.transform.setPosition(original.transform.position());
        root.transform.setRotation(original.transform.rotation());
    }
    for (auto& [src, dst] : made)
        for (auto& c : dst->components_)
            for (auto& f : c->type_->fields)
                if (f.remap) f.remap(*c, table);
    building_ = wasBuilding;
    // Inside a scene builder the copy stays asleep, and SwitchScene wakes it with the rest of the
    // scene.
    if (!building_) {
        for (auto& [src, dst] : made) dst->live_ = true;
        root.RefreshTree(parent ? parent->shownInTree_ : true);
    }
    return root;
}

void Engine::Destroy(SceneObject& obj, float delay) {
    if (obj.destroyed_) return;
    if (delay > 0.f) {
        // RunScheduled moves the object to destroyQueue_ once this tick is reached.
        delayedDestroys_.push_back({&obj, time_.ticks() + Time::SecondsToTicks(delay)});
        return;
    }
    // The same object may be queued twice; DestroyNow returns at once the second time.
    if (inFrame_) destroyQueue_.push_back(&obj);
    else DestroyNow(obj);
}

void Engine::DestroyNow(SceneObject& obj) {
    if (obj.destroyed_) return;
    // Children go first, so their Destroyed hooks run while this object is not yet marked
    // destroyed.
    for (std::size_t i = 0; i < obj.children_.size(); ++i) DestroyNow(*obj.children_[i]);
    obj.destroyed_ = true;
    obj.shownInTree_ = false;
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        // With destroyed_ set the wanted state is false, so an enabled component gets Disabled
        // before Destroyed.
        c->RefreshEnabledState();
        if (c->awoken_) c->Destroyed();
        // Comes after Destroyed, so calls scheduled by that hook are dropped too.
        CancelScheduled(*c, nullptr);
    }
    StopSequencesOf(nullptr, &obj);
    scene_->Unindex(scene_->byName_, obj.name_, &obj);
    scene_->Unindex(scene_->byTag_, obj.tag_, &obj);
    ++scene_->destroyedCount_;
    // The hook lists still point at these components; FlushDestroyed purges them once for the
    // whole batch. After a destroy outside a frame, that is the first flush of the next one.
    listsDirty_ = true;
}

void Engine::FlushDestroyed() {
    // Indexed because a Disabled or Destroyed hook may call Destroy and lengthen the queue; such
    // objects go in the same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) DestroyNow(*destroyQueue_[i]);
    destroyQueue_.clear();
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto dead = [](Component* c) { return c->object().destroyed(); };
    for (auto* list : {&tickers_, &fixedTickers_, &guiDrawers_}) list->RemoveIf(dead);
    rectListeners_.erase(std::remove_if(rectListeners_.begin(), rectListeners_.end(), dead), rectListeners_.end());
}

void Engine::SetScreenSize(int w, int h) {
    if (w == screen_.width && h == screen_.height) return;
    screen_.width = w;
    screen_.height = h;
    screen_.orientation = w >= h ? Screen::Orientation::Landscape : Screen::Orientation::Portrait;
    // Indexed because a RectResized hook may add a component that joins this list.
    for (std::size_t i = 0; i < rectListeners_.size(); ++i)
        if (rectListeners_[i]->enabledState_) rectListeners_[i]->RectResized();
}

void Engine::Schedule(Component& c, const MethodInfo& m, float delay, float interval, bool repeating) {
    scheduler_.Add(c, m, time_.ticks() + Time::SecondsToTicks(delay), Time::SecondsToTicks(interval), repeating);
}

void Engine::CancelScheduled(Component& c, const MethodInfo* m) { scheduler_.Cancel(c, m); }

bool Engine::IsScheduled(const Component& c, const MethodInfo& m) const { return scheduler_.Has(c, m); }

void Engine::RunScheduled() {
    const double now = time_.ticks() + kTickEpsilon;
    // After an erase the next entry sits at i, so i moves on only when nothing was removed.
    // Objects due now are only queued, so their own calls due this frame still run below.
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].dueTick <= now) {
            destroyQueue_.push_back(delayedDestroys_[i].obj);
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    scheduler_.RunDue(now);
}

void Engine::StartSequence(Component& c, Sequence r) { sequences_.Start(c, std::move(r)); }

void Engine::SuspendCurrentSequence(double wakeTick, long wakeFrame) { sequences_.SuspendCurrent(wakeTick, wakeFrame); }

void Engine::StopSequencesOf(const Component* c, const SceneObject* obj) { sequences_.Stop(c, obj); }

void Engine::RunSequences() { sequences_.RunDue(time_.ticks() + kTickEpsilon, time_.frameCount()); }

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    // Begin may enable further components; they collect in the emptied list and begin in the next
    // frame.
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        // Cleared even when the component is skipped, or ComponentBecameActive would never queue
        // it again.
        c->startQueued_ = false;
        if (c->started_ || !c->enabledState_) continue;  // queued again when next enabled
        c->started_ = true;
        c->due_ = true;
        c->Begin();
    }
    if (pendingStart_.empty()) {
        batch.clear();
        pendingStart_.swap(batch);  // keep the capacity
    }
}

void Engine::RunTriggers() {
    triggers_.Step(entered_);
    for (const auto& pair : entered_) {
        // Both objects are told: side 0 gives b to the components of a, side 1 gives a to those of
        // b.
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? pair.a : pair.b;
            Collider* other = side == 0 ? pair.b : pair.a;
            SceneObject& obj = self->object();
            for (std::size_t i = 0; i < obj.components_.size(); ++i) {
                // Checked before each call, since an earlier hook may have hidden either object.
                if (!obj.shownInTree() || !other->object().shownInTree()) break;
                Component* c = obj.components_[i].get();
                if (c->enabledState_) c->TriggerEntered(*other);
            }
        }
    }
}

void Engine::RunFixedSteps() {
    // A frame may take several fixed steps or none. Flushing inside the loop keeps objects
    // destroyed in one step out of the next.
    while (time_.NextFixedStep()) {
        time_.SetInFixedStep(true);
        fixedTickers_.CallAll<Hook::FixedTick>();
        RunTriggers();
        time_.SetInFixedStep(false);
        FlushDestroyed();
    }
}

void Engine::RunGui() {
    gui_.BeginPass();
    guiDrawers_.CallAll<Hook::DrawGui>();
}

void Engine::Frame() {
    if (!scene_) throw std::runtime_error("no scene is loaded");
    inFrame_ = true;
    try {
        for (auto& h : inputHandlers_) h();
        FlushDestroyed();
        // Starts run before BeginFrame, so a component enabled by an input handler begins in time
        // for this frame's ticks.
        RunStarts();
        FlushDestroyed();
        time_.BeginFrame();
        RunFixedSteps();
        tickers_.CallAll<Hook::Tick>();
        FlushDestroyed();
        RunScheduled();
        FlushDestroyed();
        RunSequences();
        FlushDestroyed();
        RunGui();
        FlushDestroyed();
    } catch (...) {
        // Without this reset, later Destroy and LoadScene calls would go on being deferred as if a
        // frame were running.
        inFrame_ = false;
        input_.ClearFrame();
        throw;
    }
    inFrame_ = false;
    input_.ClearFrame();

    if (async_) {
        // With 3 frames, progress reads 0.3, then 0.6, and the third frame switches. If
        // activateWhenReady is false it rests at 0.9, and the switch comes at the end of the first
        // frame that finds the flag set.
        if (--asyncFramesLeft_ > 0) {
            async_->progress = 0.9f * static_cast<float>(asyncFrames_ - asyncFramesLeft_) / asyncFrames_;
        } else if (async_->activateWhenReady) {
            // Moved out first, so async_ is empty while the new scene's hooks run and may ask for
            // another load.
            auto op = std::move(async_);
            auto it = std::find(buildList_.begin(), buildList_.end(), asyncName_);
            SwitchScene(it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin()), asyncName_);
            op->progress = 1.f;
            op->isDone = true;
            // The asynchronous switch takes precedence over a LoadScene asked for in the same
            // frame.
            pendingLoadIndex_ = -2;
        } else {
            async_->progress = 0.9f;
        }
    }
    if (pendingLoadIndex_ != -2) {
        const int idx = pendingLoadIndex_;
        // Cleared before the switch, so a builder that throws is not tried again next frame.
        pendingLoadIndex_ = -2;
        SwitchScene(idx, pendingLoadName_);
    }
    // Last, so the commit follows the old scene's Destroyed hooks and the waking of the new one.
    store().Commit();
}

}  // namespace eng
