/*
 * Lays out UI rectangles in screen pixels and turns a pointer press into handler calls. Elements
 * enter and leave one process-wide list as they are shown and hidden. A press filters that list by
 * scene and hit area, orders the few elements under the point by drawing order and takes the
 * topmost that no filter refuses. Its bindings then run, and the nearest button at or above it is
 * clicked. Bindings name their component and method as text, so they are checked when read and
 * looked up again when run. Static scratch buffers make this code single-threaded.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace eng {

// Blends the width and height ratios as logarithms, so doubling one side and halving the other
// cancel out at 0.5. With a 1280x720 reference, a 2560x720 screen gives w = 1, h = 0 and a factor
// of 2^0.5, about 1.41. Both reference sizes must be above zero.
float Canvas::ScaleFactor(const Screen& s) const {
    const float w = std::log2(static_cast<float>(s.width) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(s.height) / referenceResolution.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

// Only the offsets are scaled, because the parent's rect is in screen pixels already. With the
// default anchors and offsets, a 1280x720 parent at the origin and scale 2, x runs from 640 - 100
// = 540 to 740, a width of 200.
Rect UIRect::PlacedIn(const Rect& parentRect, float scale) const {
    const float x0 = parentRect.x + parentRect.width * anchorMin.x + offsetMin.x * scale;
    const float y0 = parentRect.y + parentRect.height * anchorMin.y + offsetMin.y * scale;
    const float x1 = parentRect.x + parentRect.width * anchorMax.x + offsetMax.x * scale;
    const float y1 = parentRect.y + parentRect.height * anchorMax.y + offsetMax.y * scale;
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect UIRect::ScreenRect() const {
    // One walk up the tree, then the rects from the top down: each is placed in its parent's rect (the screen's
    // when the parent has none) at the scale of the nearest canvas at or above it.
    static std::vector<const SceneObject*> chain;  // kept: a hit test asks for many rects
    // The buffer is shared by every rect, so nothing in the loop below may call ScreenRect again.
    // Index 0 becomes this rect's own object and the last index the root.
    chain.clear();
    for (const SceneObject* a = &object(); a; a = a->parent()) chain.push_back(a);
    const Screen& screen = engine().screen();
    const Rect whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    Rect rect = whole;
    float scale = 1.f;
    for (std::size_t i = chain.size(); i-- > 0;) {
        const SceneObject* o = chain[i];
        // Set before the rect is placed, so a canvas object's own rect uses its own scale. An
        // inner canvas replaces the outer scale and does not multiply it.
        if (auto* c = o->Find<Canvas>()) scale = c->ScaleFactor(screen);
        const UIRect* r = i == 0 ? this : o->Find<UIRect>();
        rect = r ? r->PlacedIn(rect, scale) : whole;
    }
    return rect;
}

void RunBindings(const Component& from, const std::vector<ButtonBinding>& handlers) {
    // Copy: a handler may change these bindings or destroy their owner.
    const auto bindings = handlers;
    for (const auto& b : bindings) {
        // Tested at each step and not once up front, since an earlier handler of the same list may
        // have destroyed this target.
        if (!b.target || b.target->destroyed()) continue;
        Component* c = b.target->FindByType(b.component);
        if (!c) {
            from.Log(from.type().name + " \"" + from.object().Path() + "\": no " + b.component + " on \"" +
                     b.target->Path() + "\"");
            continue;
        }
        const MethodInfo* m = c->type().FindMethod(b.method);
        if (!m) {
            from.Log(from.type().name + " \"" + from.object().Path() + "\": " + b.component + " has no method " +
                     b.method);
            continue;
        }
        // A method with no string form still runs, without the argument.
        if (b.argument && m->callWithString) m->callWithString(*c, *b.argument);
        else m->call(*c);
    }
}

void Button::Click() { RunBindings(*this, onClick); }

// Parent first, then children in their order, which is back to front. A hidden object cuts off its
// whole subtree. DrawnBefore must give the same order without this walk, so change both together.
static void Collect(const SceneObject& o, std::vector<UiElement*>& out) {
    if (!o.shownInTree()) return;
    for (auto& c : o.components())
        if (auto* g = SceneObject::As<UiElement>(c.get()); g && g->enabledAndShown()) out.push_back(g);
    for (auto* ch : o.children()) Collect(*ch, out);
}

void UiSystem::CollectElements(const Scene& s, std::vector<UiElement*>& out) {
    out.clear();
    // Kept between calls: a press on every tap finds no buffer to allocate.
    static std::vector<std::pair<int, const SceneObject*>> canvases;
    canvases.clear();
    for (auto& o : s.objects()) {
        if (o->destroyed() || !o->shownInTree()) continue;
        auto* c = o->Find<Canvas>();
        if (!c) continue;
        bool nested = false;  // a canvas inside another draws as part of it
        for (auto* a = o->parent(); a; a = a->parent())
            if (a->Find<Canvas>()) nested = true;
        // Only outermost canvases are kept: Collect reaches a nested one from its root, and
        // listing it too would add its elements twice.
        if (!nested) canvases.emplace_back(c->sortOrder, o.get());
    }
    // A stable insertion sort: a scene has a handful of canvases, and std::stable_sort would allocate.
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j].first < canvases[j - 1].first; --j)
            std::swap(canvases[j], canvases[j - 1]);
    for (auto& [order, root] : canvases) Collect(*root, out);
}

namespace {

// Every UiElement of the process whose enabledAndShown() holds, in no order. Never freed: elements of an engine
// that outlives this file's statics still leave it.
std::vector<UiElement*>& ShownElements() {
    static auto* const list = new std::vector<UiElement*>();
    return *list;
}

// The outermost object at or above `o` with a Canvas: the root a tree walk reaches `o` from; nullptr if none.
const SceneObject* RootCanvasOf(const SceneObject& o) {
    // The walk does not stop at the first canvas found, so a later, higher one overwrites it and
    // the outermost wins.
    const SceneObject* root = nullptr;
    for (const SceneObject* a = &o; a; a = a->parent())
        if (a->Find<Canvas>()) root = a;
    return root;
}

// Taking the address of the dereferenced entry lets one search serve lists of raw pointers and
// lists of owning pointers. The result is -1 if the item is absent.
template <class T, class List>
std::ptrdiff_t IndexIn(const List& list, const T* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (&*list[i] == item) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

}  // namespace

// ElementAt dereferences every entry of the list, so an element must be out of it before its
// memory goes. This does nothing if Disabled() has already taken it out.
UiElement::~UiElement() { LeaveShownList(); }

bool UiElement::KeptHitArea::Holds(const SceneObject& o, const Screen& screen) const {
    if (levels == 0 || screen.width != screenWidth || screen.height != screenHeight) return false;
    // Each level's parent is the one it had while its change count stands, so the walk meets the same objects,
    // and the root is still a root.
    const SceneObject* a = &o;
    for (int i = 0; i < levels; ++i, a = a->parent()) {
        const Level& l = level[static_cast<std::size_t>(i)];
        // Compared before the kept rect and canvas pointers are followed below.
        if (a->transform.changes() != l.changes || a->components().size() != l.components) return false;
        // Bytes are compared, not values: a NaN setting still matches itself, and 0 against -0
        // merely costs a fresh computation. The canvas's sortOrder is not among the kept settings
        // because it does not move the rect; DrawnBefore reads it live.
        if (l.rect && (std::memcmp(&l.rect->anchorMin, &l.anchorMin, sizeof(Vec2)) != 0 ||
                       std::memcmp(&l.rect->anchorMax, &l.anchorMax, sizeof(Vec2)) != 0 ||
                       std::memcmp(&l.rect->offsetMin, &l.offsetMin, sizeof(Vec2)) != 0 ||
                       std::memcmp(&l.rect->offsetMax, &l.offsetMax, sizeof(Vec2)) != 0))
            return false;
        if (l.canvas && (std::memcmp(&l.canvas->referenceResolution, &l.referenceResolution, sizeof(Vec2)) != 0 ||
                         std::memcmp(&l.canvas->matchWidthOrHeight, &l.matchWidthOrHeight, sizeof(float)) != 0))
            return false;
    }
    return true;
}

void UiElement::KeptHitArea::Keep(const SceneObject& o, const Screen& screen) {
    // Stays 0 until the whole chain is recorded, so a return halfway leaves nothing that Holds
    // would accept.
    levels = 0;
    area.rect = o.Find<UIRect>();
    area.underCanvas = RootCanvasOf(o) != nullptr;
    area.screenRect = area.rect ? area.rect->ScreenRect() : Rect{};
    int n = 0;
    for (const SceneObject* a = &o; a; a = a->parent(), ++n) {
        // A ninth object ends the recording, while a chain of exactly eight is kept. The area is
        // already worked out by now, so the caller can still use it for this press.
        if (n == kMaxLevels) return;
        Level& l = level[static_cast<std::size_t>(n)];
        l.changes = a->transform.changes();
        l.components = a->components().size();
        l.rect = a->Find<UIRect>();
        l.canvas = a->Find<Canvas>();
        if (l.rect) {
            l.anchorMin = l.rect->anchorMin, l.anchorMax = l.rect->anchorMax;
            l.offsetMin = l.rect->offsetMin, l.offsetMax = l.rect->offsetMax;
        }
        if (l.canvas) {
            l.referenceResolution = l.canvas->referenceResolution;
            l.matchWidthOrHeight = l.canvas->matchWidthOrHeight;
        }
    }
    levels = n;
    screenWidth = screen.width;
    screenHeight = screen.height;
}

// The reference points into this element and is overwritten when its area is next worked out, so
// read it at once and do not store it.
const UiElement::HitArea& UiElement::CurrentHitArea() const {
    const Screen& screen = engine().screen();
    if (!kept_.Holds(object(), screen)) kept_.Keep(object(), screen);
    return kept_.area;
}

void UiElement::Enabled() {
    // An element may be listed only once: its slot remembers a single index, so a second entry
    // could not be removed.
    if (shownSlot_.index != Slot::kNone) return;
    auto& list = ShownElements();
    shownSlot_.index = list.size();
    list.push_back(this);
}

void UiElement::Disabled() { LeaveShownList(); }

// Removes in constant time by moving the last entry into the gap. With four entries, removing
// index 1 puts entry 3 there and updates its slot. The list's order is lost, which is why
// ElementAt sorts what it finds.
void UiElement::LeaveShownList() {
    if (shownSlot_.index == Slot::kNone) return;
    auto& list = ShownElements();
    UiElement* last = list.back();
    list[shownSlot_.index] = last;
    last->shownSlot_.index = shownSlot_.index;
    list.pop_back();
    // Must come last: when this element is itself the last entry, the line that updates the moved
    // slot has just written the old index back.
    shownSlot_.index = Slot::kNone;
}

// Compares root canvases first, then components on one object, then positions in the tree. It is a
// strict order: an element is not drawn before itself.
bool UiSystem::DrawnBefore(const UiElement& a, const UiElement& b) {
    const SceneObject &oa = a.object(), &ob = b.object();
    const SceneObject *ra = RootCanvasOf(oa), *rb = RootCanvasOf(ob);
    if (!ra || !rb) return false;
    if (ra != rb) {
        // Canvases by their sort order; equal orders keep the scene's order of creation.
        const int sa = ra->Find<Canvas>()->sortOrder, sb = rb->Find<Canvas>()->sortOrder;
        if (sa != sb) return sa < sb;
        return IndexIn(ra->scene().objects(), ra) < IndexIn(ra->scene().objects(), rb);
    }
    if (&oa == &ob) return IndexIn(oa.components(), static_cast<const Component*>(&a)) <
                           IndexIn(oa.components(), static_cast<const Component*>(&b));
    // One tree, walked parent first, children in their order: compare the two paths below where they part.
    static std::vector<const SceneObject*> pathA, pathB;
    pathA.clear();
    pathB.clear();
    // The root is left out of both paths, so an element on the root canvas's own object has an
    // empty path and counts as an ancestor of the rest. The paths run upward and are therefore
    // read from the back.
    for (const SceneObject* o = &oa; o != ra; o = o->parent()) pathA.push_back(o);
    for (const SceneObject* o = &ob; o != ra; o = o->parent()) pathB.push_back(o);
    auto ia = pathA.rbegin(), ib = pathB.rbegin();
    // Follows the last object both paths share; where they part, both next steps are among its
    // children and can be compared by index.
    const SceneObject* parent = ra;
    while (ia != pathA.rend() && ib != pathB.rend() && *ia == *ib) parent = *ia++, ++ib;
    if (ia == pathA.rend()) return true;  // `a` is on an ancestor of `b`'s object
    if (ib == pathB.rend()) return false;
    return IndexIn(parent->children(), *ia) < IndexIn(parent->children(), *ib);
}

UiElement* UiSystem::ElementAt(const Scene& s, Vec2 p) {
    // A hit filter must not call ElementAt, directly or through a press: it would refill this
    // buffer while the loop below is reading it.
    static std::vector<UiElement*> under;  // kept between presses
    under.clear();
    for (UiElement* g : ShownElements()) {
        if (!g->raycastTarget) continue;
        const SceneObject& o = g->object();
        // The list spans all scenes and engines of the process, so elements of other scenes are
        // dropped here.
        if (&o.scene() != &s || !o.shownInTree()) continue;
        const UiElement::HitArea& area = g->CurrentHitArea();
        if (!area.rect || !area.screenRect.Contains(p) || !area.underCanvas) continue;
        // Topmost first: a few elements lie under one point, so an insertion sort.
        under.push_back(g);
        // Moves the new element forward past those drawn before it, which keeps the topmost at
        // index 0.
        for (std::size_t j = under.size() - 1; j > 0 && DrawnBefore(*under[j - 1], *under[j]); --j)
            std::swap(under[j], under[j - 1]);
    }
    for (UiElement* g : under) {
        // One refusal from any active filter on the object is enough, and the press then falls
        // through to the next element below.
        bool refused = false;
        for (auto& c : g->object().components())
            if (auto* f = dynamic_cast<HitFilter*>(c.get()); f && c->enabledAndShown())
                if (!f->AcceptsHitAt(p, nullptr)) refused = true;
        if (!refused) return g;
    }
    return nullptr;
}

Button* UiSystem::ButtonAt(const Scene& s, Vec2 p) {
    UiElement* g = ElementAt(s, p);
    // Only the topmost element counts. A panel with no button at or above it swallows the press,
    // even with a button drawn beneath it.
    if (!g) return nullptr;
    // The topmost target takes the press; it reaches the nearest button at or above it.
    for (SceneObject* a = &g->object(); a; a = a->parent())
        if (auto* b = a->Find<Button>(); b && b->enabledAndShown()) return b;
    return nullptr;
}

bool UiSystem::Press(Engine& e, Vec2 p, UiElement** pressed) {
    if (pressed) *pressed = nullptr;
    if (!e.hasScene()) return false;
    UiElement* element = ElementAt(e.scene(), p);
    if (!element) return false;
    if (pressed) *pressed = element;
    RunBindings(*element, element->onPress);
    // Looked up afresh, since the press handlers may have hidden, moved or destroyed things; the
    // button clicked is the one under the point now, which need not belong to `element`.
    Button* b = ButtonAt(e.scene(), p);
    if (!b || !b->interactable) return false;
    // Set before the click, so the click handlers already see it.
    b->pressedThisFrame = true;
    b->Click();
    return true;
}

void UiSystem::Install(Engine& e) {
    // The element the pointer went down on, until that pointer goes up. Destroyed objects stay allocated until
    // their scene unloads, and a scene change forgets the element.
    struct Held {
        UiElement* element = nullptr;
    };
    // Shared by the two callbacks below, which live on after Install returns. The engine is
    // captured by reference and must outlive its handlers.
    auto held = std::make_shared<Held>();
    e.OnSceneLoaded([held](Scene&) { held->element = nullptr; });
    e.AddInputHandler([&e, held] {
        const Input& in = e.input();
        if (in.pointerUp && held->element) {
            // Forgotten before the handlers run, so one press gives at most one release.
            UiElement* element = std::exchange(held->element, nullptr);
            if (!element->object().destroyed()) RunBindings(*element, element->onRelease);
        }
        if (in.pointerDown) {
            UiElement* pressed = nullptr;
            Press(e, in.pointerPosition, &pressed);
            if (pressed) held->element = pressed;  // a press on nothing (a keyboard tap) leaves a hold going
        }
    });
}

// Finds bad names while the data is read, where RunBindings could only log them at the press. The
// binding is filled along the way, so a throw can leave it half written.
void FieldTraits<ButtonBinding>::FromJson(const Json& j, ButtonBinding& b, const RefResolver& r) {
    if (!j.is_object()) throw FieldError("expected {target, component, method[, argument]}, got " + j.dump());
    for (auto& [k, v] : j.items())
        if (k != "target" && k != "component" && k != "method" && k != "argument")
            throw FieldError("unknown binding field \"" + k + "\"");
    if (!j.contains("target") || !j.contains("component") || !j.contains("method"))
        throw FieldError("a binding needs target, component and method");
    FieldTraits<SceneObject*>::FromJson(j["target"], b.target, r);
    b.component = j["component"].get<std::string>();
    b.method = j["method"].get<std::string>();
    const TypeInfo* t = TypeRegistry::Global().Find(b.component);
    if (!t) throw FieldError("unknown component type \"" + b.component + "\"");
    if (!t->FindMethod(b.method)) throw FieldError(b.component + " has no method \"" + b.method + "\"");
    // A null target is accepted and its component goes unchecked here; RunBindings skips such a
    // binding.
    if (b.target && !b.target->FindByType(b.component))
        throw FieldError("object \"" + b.target->Path() + "\" has no " + b.component);
    if (j.contains("argument") && !j["argument"].is_null()) b.argument = j["argument"].get<std::string>();
}

// Applies the same checks as FromJson but answers false without a reason. The target goes into a
// local first and `b` is written only after the last check, so a failure leaves it untouched.
bool FieldTraits<ButtonBinding>::FromView(JsonView j, ButtonBinding& b, const RefResolver& r) {
    if (!j.is_object()) return false;
    for (std::size_t i = 0; i < j.size(); ++i)
        if (const std::string_view k = j.key(i); k != "target" && k != "component" && k != "method" && k != "argument")
            return false;
    const auto target = j.find("target"), component = j.find("component"), method = j.find("method");
    const auto argument = j.find("argument");
    if (!target || !component || !method || !component->is_string() || !method->is_string()) return false;
    if (argument && !argument->is_null() && !argument->is_string()) return false;
    SceneObject* o = nullptr;
    if (!FieldTraits<SceneObject*>::FromView(*target, o, r)) return false;
    const TypeInfo* t = TypeRegistry::Global().Find(component->string());
    if (!t || !t->FindMethod(method->string()) || (o && !o->FindByType(component->string()))) return false;
    b.target = o;
    b.component = component->string();
    b.method = method->string();
    // An absent or null argument leaves b.argument as it was, so start from a fresh binding.
    if (argument && argument->is_string()) b.argument = argument->string();
    return true;
}

Json FieldTraits<ButtonBinding>::ToJson(const ButtonBinding& b) {
    Json j{{"target", b.target ? Json(b.target->Path()) : Json(nullptr)}, {"component", b.component}, {"method", b.method}};
    // Left out when unset, which both readers accept.
    if (b.argument) j["argument"] = *b.argument;
    return j;
}

// Bindings find components by the type names given here, so renaming one breaks the data that uses
// it. Button's pressedThisFrame is not registered, being state of the running frame.
void RegisterUiComponents() {
    auto& r = TypeRegistry::Global();
    r.Add<Canvas>("Canvas").Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).Field("sortOrder", &Canvas::sortOrder);
    r.Add<UIRect>("UIRect").Field("anchorMin", &UIRect::anchorMin).Field("anchorMax", &UIRect::anchorMax)
        .Field("offsetMin", &UIRect::offsetMin).Field("offsetMax", &UIRect::offsetMax);
    r.Add<Text>("Text").Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("color", &Text::color)
        .Field("alignment", &Text::alignment).Field("raycastTarget", &Text::raycastTarget)
        .Field("onPress", &Text::onPress).Field("onRelease", &Text::onRelease).Field("outline", &Text::outline);
    r.Add<ProgressStrip>("ProgressStrip").Field("marks", &ProgressStrip::marks)
        .Field("highlighted", &ProgressStrip::highlighted).Field("color", &ProgressStrip::color)
        .Field("markColor", &ProgressStrip::markColor).Field("highlightColor", &ProgressStrip::highlightColor);
    r.Add<Image>("Image").Field("sprite", &Image::sprite).Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget).Field("onPress", &Image::onPress)
        .Field("onRelease", &Image::onRelease);
    r.Add<Button>("Button").Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}

}  // namespace eng
