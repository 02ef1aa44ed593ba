/*
 * Builds a small cycling game in code, with a menu scene and a race scene, and hands it to the
 * window host. The game object registers the component types and both scene builders, and the
 * builders create the objects and wire them together through pointers. Button clicks reach the
 * flow component by type and method name, and it switches screens or loads the other scene. In the
 * race, the countdown raises a shared flag that lets the riders move, the pedal animations run and
 * the pedal bar appear; the player's first completed lap then brings up the win screen.
 */
#include "tests/render/DemoGame.h"

#include <cmath>
#include <string>

#include "platform/adnet/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/path/SplinePath.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace demo {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

namespace {

// Shared by every component here. DemoCountdown clears it in Begin, so a new race starts held, and
// sets it while drawing, so the start depends on the GUI being drawn.
bool goFlag = false;

// Rides its object along a path: base pace plus a bonus for every tap while it is the player.
class DemoRider : public eng::Component {
public:
    eng::SplinePath* spline = nullptr;
    float speed = 0.004f;  // path fractions a second
    // Path fraction added per tap. The riders all read the same pointer input, so a value of 0 is
    // what keeps a rival from reacting to the player's taps.
    float tapBonus = 0.0f;
    // Position on the path as a fraction of its length; the loop in FixedTick brings it back below
    // 1.
    float progress = 0.f;
    float lane = 0.f;
    int laps = 0;
    void FixedTick() override {
        if (!spline) return;
        if (goFlag) {
            progress += engine().time().frameStep() * speed;
            if (engine().input().pointerPressed()) progress += tapBonus;
        }
        // Subtracting 1 instead of resetting to 0 keeps the distance ridden past the line: 1.003
        // becomes 0.003 with one lap more. The loop also copes with a step that covers more than
        // one lap.
        while (progress >= 1.f) {
            progress -= 1.f;
            ++laps;
        }
        // Runs before the start as well, so the riders are placed on the track while the countdown
        // holds them.
        const eng::Quat q = spline->OrientationAt(progress);
        transform().setRotation(q);
        // The lane offset is turned with the path, so riders stay side by side through bends.
        transform().setPosition(spline->PositionAt(progress) + q * Vec3(lane, 0, 0));
    }
};

// Follows a target from behind and above.
class DemoCamera : public eng::Component {
public:
    eng::SceneObject* target = nullptr;
    void Tick() override {
        if (!target) return;
        const eng::Transform& t = target->transform;
        // For a target at the origin facing +z, the eye is at (0, 3.2, -7) and looks at (0, 0.8,
        // 6), about 10 degrees downwards. The heights are added along world y, so they do not tilt
        // with the target.
        const Vec3 eye = t.position() - t.forward() * 7.f + Vec3(0, 3.2f, 0);
        const Vec3 look = t.position() + t.forward() * 6.f + Vec3(0, 0.8f, 0);
        transform().setPosition(eye);
        transform().setRotation(glm::quatLookAtLH(glm::normalize(look - eye), Vec3(0, 1, 0)));
    }
};

// The start countdown, drawn through the immediate GUI on a 1024x768 reference screen.
class DemoCountdown : public eng::Component {
public:
    // Seconds remaining, lowered in fixed steps and read when the GUI is drawn. Go comes at 1, so
    // the riders wait about 4 s, not 5.
    float left = 5.f;
    eng::GuiStyle style;
    void Begin() override { goFlag = false; }
    void FixedTick() override { left -= engine().time().frameStep(); }
    void DrawGui() override {
        auto& gui = engine().gui();
        // The matrix belongs to the shared GUI object, so it is put back at the end; otherwise
        // later drawing would be scaled too.
        const eng::Mat4 keep = gui.matrix;
        // Width and height scale separately: at 2048x1536 both factors are 2, while a screen of
        // another shape stretches the label.
        gui.matrix = glm::scale(eng::Mat4(1.f), Vec3(engine().screen().width / 1024.f, engine().screen().height / 768.f, 1.f));
        const eng::Rect r{462, 334, 50, 50};
        if (left > 1.f) {
            // The first second shows nothing. After that the cast drops the fraction, so 3.7 shows
            // "3" and 1.2 shows "1".
            if (left <= 4.f) gui.DrawLabel(r, std::to_string(static_cast<int>(left)), style);
        } else if (left > 0.5f) {
            goFlag = true;
            gui.DrawLabel(r, " GO!! ", style);
        } else {
            // Sets the flag here too, so the race still starts if a long frame skips the half
            // second in which the GO label is drawn.
            goFlag = true;
        }
        gui.matrix = keep;
    }
};

// Screens and scene changes.
class DemoFlow : public eng::Component {
public:
    std::vector<eng::SceneObject*> screens;
    eng::SceneObject* loading = nullptr;
    eng::SceneObject* won = nullptr;
    eng::SceneObject* bar = nullptr;
    DemoRider* player = nullptr;
    std::vector<eng::SceneObject*> segments;
    std::vector<eng::Animation*> pedals;
    float meter = 0.f;
    std::shared_ptr<eng::SceneLoad> load;

    // Shows the listed screens whose object name matches and hides the others. A name that matches
    // none hides them all, and an empty list makes this do nothing.
    void Show(const std::string& name) {
        for (auto* s : screens) s->SetShown(s->name() == name);
    }
    // Receives the name of the clicked button's object, so equally named buttons act alike: both
    // "Play" buttons start the race. A name without a branch does nothing.
    void Btn(std::string name) {
        if (name == "Shop") Show("Shop");
        else if (name == "Back") Show("MainMenu");
        else if (name == "Play" || name == "Next") {
            Show("Loading");
            if (loading) loading->SetShown(true);
            // One branch serves both directions: from "Menu" it loads "Race", and from any other
            // scene it loads "Menu".
            load = engine().LoadSceneAsync(engine().scene().name() == "Menu" ? "Race" : "Menu");
        }
    }
    void Tick() override {
        // The menu never sets a player, so everything below runs in the race only.
        if (!player) return;
        for (auto* a : pedals)
            if (auto* clip = (*a)["Bicycle_Racing_Animation-003"]) clip->speed = goFlag ? 1.f : 0.f;
        // A tap adds 0.45 up to a ceiling of 5; frames without a tap drain 1 per second down to 0.
        // Holding the level therefore takes a little over two taps a second.
        if (engine().input().pointerPressed()) meter = std::min(meter + 0.45f, 5.f);
        else meter = std::max(meter - engine().time().frameStep(), 0.f);
        if (bar) bar->SetShown(goFlag);
        for (std::size_t i = 0; i < segments.size(); ++i)
            segments[i]->SetShown(static_cast<float>(i) < meter + 0.01f || i == 0);
        if (won && player->laps >= 1 && !won->shown()) won->SetShown(true);
    }
};

// Creates an object with a rectangle given by two anchors, as fractions of the parent, plus
// offsets from them. Anchors 0 and 1 with zero offsets fill the parent; two equal anchors give a
// box of fixed size.
eng::SceneObject& UiBox(eng::Scene& s, const std::string& name, eng::SceneObject* parent, Vec2 amin, Vec2 amax, Vec2 omin,
                       Vec2 omax) {
    eng::SceneObject& o = s.CreateObject(name, parent);
    auto& r = o.Attach<eng::UIRect>();
    r.anchorMin = amin;
    r.anchorMax = amax;
    r.offsetMin = omin;
    r.offsetMax = omax;
    return o;
}

eng::Text& AddText(eng::Scene& s, const std::string& name, eng::SceneObject* parent, Vec2 center, Vec2 size,
                   const std::string& text, int px, Vec4 color = Vec4(1.f)) {
    // Both anchors sit on the centre point and the offsets are half the size either way: 800x110
    // gives (-400, -55) to (400, 55).
    eng::SceneObject& o = UiBox(s, name, parent, center, center, -size * 0.5f, size * 0.5f);
    auto& t = o.Attach<eng::Text>();
    t.text = text;
    t.fontSize = px;
    t.color = color;
    return t;
}

eng::SceneObject& AddButton(eng::Scene& s, const std::string& name, eng::SceneObject* parent, Vec2 center, Vec2 size,
                           const std::string& label, DemoFlow& flow, Vec4 color, bool interactable = true) {
    eng::SceneObject& o = UiBox(s, name, parent, center, center, -size * 0.5f, size * 0.5f);
    o.Attach<eng::Image>().color = color;
    auto& b = o.Attach<eng::Button>();
    b.interactable = interactable;
    // The name serves twice, as the object's name and as the argument for Btn, so renaming a
    // button changes what it does. The type and method strings must match those registered in the
    // DemoGame constructor.
    b.onClick.push_back({&flow.object(), "DemoFlow", "Btn", name});
    auto& t = UiBox(s, name + "Label", &o, Vec2(0), Vec2(1), Vec2(0), Vec2(0)).Attach<eng::Text>();
    t.text = label;
    t.fontSize = 30;
    return o;
}

// Position and yaw are local to the parent, so a mesh created under a rider at zero moves along
// with it.
eng::SceneObject& Mesh(eng::Scene& s, const std::string& name, const std::string& mesh, Vec3 pos, float yawDeg = 0.f,
                      Vec3 size = Vec3(1.f), const std::string& material = "", eng::SceneObject* parent = nullptr) {
    eng::SceneObject& o = s.CreateObject(name, parent);
    o.transform.setLocalPosition(pos);
    o.transform.setLocalEulerAngles(Vec3(0, yawDeg, 0));
    auto& r = o.Attach<eng::MeshRenderer>();
    r.mesh = mesh;
    r.size = size;
    r.material.name = material;
    return o;
}

// Inside this namespace the plain name means this function, so the component has to be written as
// eng::Canvas.
eng::SceneObject& Canvas(eng::Scene& s) {
    eng::SceneObject& c = s.CreateObject("Canvas");
    c.Attach<eng::Canvas>();
    auto& r = c.Attach<eng::UIRect>();
    r.anchorMin = Vec2(0);
    r.anchorMax = Vec2(1);
    r.offsetMin = r.offsetMax = Vec2(0);
    return c;
}

// Creates the turntable view and three full-screen panels, of which only the main menu starts
// visible. DemoFlow then swaps them by name.
void BuildMenu(eng::Scene& s) {
    auto& cam = s.CreateObject("ShowcaseCamera");
    cam.Attach<eng::Camera>().clearColor = Vec4(0.35f, 0.55f, 0.85f, 1.f);
    cam.transform.setLocalPosition(Vec3(0, 2.2f, -5.5f));
    cam.transform.setLocalEulerAngles(Vec3(12, 0, 0));
    Mesh(s, "Ground", "ground", Vec3(0));
    Mesh(s, "Sky", "sky", Vec3(0));
    Mesh(s, "Turntable", "turntable", Vec3(0, 0, 0));
    auto& show = Mesh(s, "Showcase", "cyclist", Vec3(0, 0.3f, 0), 0.f, Vec3(1.f), "RiderBlue");
    auto& anim = show.Attach<eng::Animation>();
    anim.clips = {"Turn"};
    anim.clip = "Turn";
    for (int i = 0; i < 6; ++i) Mesh(s, "Tree", "tree", Vec3(-9.f + 3.5f * i, 0, 9.f + (i % 2) * 3.f), 0, Vec3(1.6f, 6.f, static_cast<float>(i % 3)));

    auto& canvas = Canvas(s);
    auto& flowObj = s.CreateObject("Flow");
    auto& flow = flowObj.Attach<DemoFlow>();
    auto& main = UiBox(s, "MainMenu", &canvas, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    AddText(s, "Title", &main, Vec2(0.5f, 0.12f), Vec2(800, 110), "CADENCE", 84, Vec4(1, 0.85f, 0.2f, 1));
    auto& coins = UiBox(s, "CoinIcon", &main, Vec2(0, 0), Vec2(0, 0), Vec2(30, 30), Vec2(80, 80));
    coins.Attach<eng::Image>().sprite = "coin";
    // AddText centres its box on the anchor, so the offsets are replaced to put the number beside
    // the coin icon: x from 90 to 350, next to the icon's 30 to 80. The next two lines reach the
    // same object as the last child of main, so nothing may be added to main in between.
    AddText(s, "CoinsText", &main, Vec2(0, 0), Vec2(260, 50), "1200", 36).object().Find<eng::UIRect>()->offsetMin = Vec2(90, 30);
    main.children().back()->Find<eng::UIRect>()->offsetMax = Vec2(350, 80);
    main.children().back()->Find<eng::Text>()->alignment = eng::GuiStyle::Align::MiddleLeft;
    AddButton(s, "Play", &main, Vec2(0.5f, 0.8f), Vec2(300, 90), "Play", flow, Vec4(0.2f, 0.7f, 0.3f, 1));
    AddButton(s, "Shop", &main, Vec2(0.25f, 0.8f), Vec2(240, 80), "Shop", flow, Vec4(0.2f, 0.45f, 0.85f, 1));
    // Not interactable, and Btn has no branch for this name either.
    AddButton(s, "Locked", &main, Vec2(0.75f, 0.8f), Vec2(240, 80), "Tournament", flow, Vec4(0.85f, 0.4f, 0.1f, 1), false);

    auto& shop = UiBox(s, "Shop", &canvas, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    auto& panel = UiBox(s, "ShopPanel", &shop, Vec2(0.05f, 0.05f), Vec2(0.95f, 0.6f), Vec2(0), Vec2(0));
    panel.Attach<eng::Image>().color = Vec4(0.05f, 0.08f, 0.15f, 0.75f);
    AddText(s, "Heading", &panel, Vec2(0.5f, 0.15f), Vec2(700, 70), "Bike shop", 52);
    AddText(s, "BikeName", &panel, Vec2(0.5f, 0.42f), Vec2(900, 60), "Road Runner  \xC2\xB7  speed class B", 34);
    AddText(s, "Price", &panel, Vec2(0.5f, 0.65f), Vec2(600, 60), "Price: 1000 coins", 34, Vec4(1, 0.85f, 0.2f, 1));
    auto& left = UiBox(s, "Prev", &panel, Vec2(0.08f, 0.5f), Vec2(0.08f, 0.5f), Vec2(-40, -40), Vec2(40, 40));
    left.Attach<eng::Image>().sprite = "arrow_left";
    left.Find<eng::Image>()->color = Vec4(0.3f, 0.3f, 0.35f, 1);
    // Shares its name with the button on the win screen but is a plain image without a Button, so
    // clicking it does not reach Btn.
    auto& right = UiBox(s, "Next", &panel, Vec2(0.92f, 0.5f), Vec2(0.92f, 0.5f), Vec2(-40, -40), Vec2(40, 40));
    right.Attach<eng::Image>().sprite = "arrow_right";
    right.Find<eng::Image>()->color = Vec4(0.3f, 0.3f, 0.35f, 1);
    AddButton(s, "Back", &shop, Vec2(0.2f, 0.85f), Vec2(220, 80), "Back", flow, Vec4(0.5f, 0.5f, 0.55f, 1));
    AddButton(s, "Play", &shop, Vec2(0.8f, 0.85f), Vec2(260, 80), "Race!", flow, Vec4(0.2f, 0.7f, 0.3f, 1));
    shop.SetShown(false);

    auto& loading = UiBox(s, "Loading", &canvas, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    loading.Attach<eng::Image>().color = Vec4(0.05f, 0.05f, 0.1f, 1);
    AddText(s, "LoadingText", &loading, Vec2(0.5f, 0.45f), Vec2(600, 80), "Get ready\xE2\x80\xA6", 48);
    loading.SetShown(false);
    // Show compares these objects' names with the strings used in Btn, so the two must stay in
    // step. The order does not matter.
    flow.screens = {&main, &shop, &loading};
}

void BuildRace(eng::Scene& s) {
    Mesh(s, "Ground", "ground", Vec3(0));
    Mesh(s, "Sky", "sky", Vec3(0));
    auto& trackObj = s.CreateObject("Track");
    auto& spline = trackObj.Attach<eng::SplinePath>();
    spline.closed = true;
    // An oval with a kink, about 450 m round.
    for (int i = 0; i < 12; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 12.f;
        // The radius factor swings between 0.88 and 1.12 three times a round. Node 1, at 30
        // degrees, gets 1.12 and lands at about (87.3, 0, 30.8); node 3, at 90 degrees, gets 0.88
        // and is pulled in to z = 48.4.
        const float r = 1.f + 0.12f * std::sin(3.f * a);
        spline.nodes.push_back({Vec3(std::cos(a) * 90.f * r, 0.f, std::sin(a) * 55.f * r), 0.f});
    }
    auto& road = trackObj.Attach<eng::MeshRenderer>();
    road.mesh = "track";
    road.size = Vec3(10.f, 0.8f, 3.f);

    // Turns a path fraction into a world position, with side and back added along the path's own x
    // and z axes at that point.
    auto startAt = [&](float t, float side, float back) {
        const eng::Quat q = spline.OrientationAt(t);
        return spline.PositionAt(t) + q * Vec3(side, 0, back);
    };
    // Heading of the path at its start, in degrees, with 0 facing +z. It is reused for objects a
    // little further on, where the path has turned only slightly.
    const float yaw0 = glm::degrees(std::atan2((spline.OrientationAt(0.f) * Vec3(0, 0, 1)).x,
                                               (spline.OrientationAt(0.f) * Vec3(0, 0, 1)).z));
    Mesh(s, "Start_Gate", "gate", startAt(0.02f, 0, 0), yaw0, Vec3(14.f, 5.5f, 1.f), "RiderBlue");
    Mesh(s, "Finish", "banner", startAt(0.f, 0, 0), yaw0, Vec3(14.f, 5.f, 1.f));
    Mesh(s, "Stand", "stand", startAt(0.01f, -17.f, 0), yaw0 - 90.f, Vec3(30.f, 7.f, 5.f), "RiderRed");
    // Halfway round, the track runs roughly the opposite way, so the quarter turn has the other
    // sign to keep this stand facing the road like the first.
    Mesh(s, "Stand", "stand", startAt(0.5f, -17.f, 0), yaw0 + 90.f, Vec3(30.f, 7.f, 5.f), "RiderBlue");
    for (int i = 0; i < 24; ++i) {
        const float t = static_cast<float>(i) / 24.f;
        // Trees alternate sides at 16, 20 or 24 from the centre line: i = 4 is even and 4 % 3 is
        // 1, which gives -20.
        Mesh(s, "Tree", "tree", startAt(t, (i % 2 ? 1.f : -1.f) * (16.f + 4.f * (i % 3)), 0), 0.f,
             Vec3(1.8f, 6.f + static_cast<float>(i % 4), static_cast<float>(i % 3)));
    }
    for (int i = 0; i < 8; ++i) {
        // The coins run from fraction 0.08 to 0.15, and the height of 1 is added in world space.
        auto& coin = Mesh(s, "Coin", "coin", startAt(0.08f + 0.01f * i, 2.f, 0) + Vec3(0, 1.f, 0));
        coin.transform.setLocalEulerAngles(Vec3(0, 30.f * i, 0));
    }
    Mesh(s, "Boost", "boostpad", startAt(0.06f, -2.f, 0), yaw0);
    Mesh(s, "P_One", "boostfx", startAt(0.06f, -2.f, 0), yaw0);

    auto& flowObj = s.CreateObject("Flow");
    auto& flow = flowObj.Attach<DemoFlow>();
    const char* clothes[] = {"RiderRed", "RiderGreen", "RiderYellow", "RiderOrange", "RiderPurple", "RiderBlue"};
    const char* bikes[] = {"BikeBlack", "BikeChrome", "BikeBlue", "BikeRed", "BikeGreen", "BikeYellow"};
    DemoRider* player = nullptr;
    for (int i = 0; i < 6; ++i) {
        // The last of the six is the player; the rivals are named "Cycle 2" to "Cycle 6".
        const bool isPlayer = i == 5;
        auto& rider = s.CreateObject(isPlayer ? "Player" : "Cycle " + std::to_string(i + 2));
        auto& move = rider.Attach<DemoRider>();
        move.spline = &spline;
        // Spreads the six lanes evenly from -3.5 to 3.5.
        move.lane = -3.5f + 1.4f * static_cast<float>(i);
        move.progress = 0.004f + 0.003f * static_cast<float>(i % 3);
        // Rivals ride at 0.0105 to 0.0129, so the two fastest outpace the player's 0.012 unless
        // the player taps. One tap is worth 0.1 s of riding at base pace.
        move.speed = isPlayer ? 0.012f : 0.0105f + 0.0006f * static_cast<float>(i);
        move.tapBonus = isPlayer ? 0.0012f : 0.f;
        auto& anim = rider.Attach<eng::Animation>();
        // DemoFlow::Tick looks the clip up by this exact name; with another name the pedals would
        // no longer follow the start flag.
        anim.clips = {"Bicycle_Racing_Animation-003"};
        anim.clip = "Bicycle_Racing_Animation-003";
        flow.pedals.push_back(&anim);
        Mesh(s, "Bike", "bike", Vec3(0), 0.f, Vec3(1.f), bikes[i], &rider);
        auto& body = Mesh(s, "Rider", "rider", Vec3(0), 0.f, Vec3(1.f), clothes[i], &rider);
        body.Attach<eng::Animator>().SetFlag("RideLoop_Medium_01", true);
        if (i == 2) body.Find<eng::Animator>()->SetFlag("LeftBend_02", true);
        if (isPlayer) player = &move;
    }
    flow.player = player;
    auto& cam = s.CreateObject("Main Camera");
    cam.Attach<eng::Camera>().clearColor = Vec4(0.4f, 0.62f, 0.92f, 1.f);
    // Needs the player found by the loop above, so the camera is set up after the riders.
    cam.Attach<DemoCamera>().target = &player->object();
    auto& countdown = s.CreateObject("Timer").Attach<DemoCountdown>();
    countdown.style.fontSize = 90;
    countdown.style.bold = true;
    countdown.style.alignment = eng::GuiStyle::Align::MiddleCenter;
    countdown.style.color = Vec4(1.f, 0.9f, 0.2f, 1.f);

    auto& canvas = Canvas(s);
    auto& hud = UiBox(s, "HUD", &canvas, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    AddText(s, "Lapcounter", &hud, Vec2(0.88f, 0.06f), Vec2(260, 60), "Lap 1/1", 36);
    auto& bar = UiBox(s, "PedalBar", &hud, Vec2(0.5f, 0.93f), Vec2(0.5f, 0.93f), Vec2(-260, -24), Vec2(260, 24));
    bar.Attach<eng::Image>().color = Vec4(0, 0, 0, 0.45f);
    for (int i = 0; i < 5; ++i) {
        // Each segment takes a fifth of the bar's width and is inset by 4 on every side, which
        // leaves gaps between neighbours.
        auto& seg = UiBox(s, "Segment" + std::to_string(i), &bar, Vec2(0.2f * i, 0), Vec2(0.2f * (i + 1), 1), Vec2(4, 4),
                          Vec2(-4, -4));
        auto& img = seg.Attach<eng::Image>();
        img.sprite = "rounded";
        // Runs from green (0.2, 0.9, 0.2) to red (1.0, 0.3, 0.2) as the meter fills.
        img.color = Vec4(0.2f + 0.2f * i, 0.9f - 0.15f * i, 0.2f, 1.f);
        flow.segments.push_back(&seg);
    }
    flow.bar = &bar;
    bar.SetShown(false);
    auto& won = UiBox(s, "MissionComplete", &canvas, Vec2(0.2f, 0.15f), Vec2(0.8f, 0.85f), Vec2(0), Vec2(0));
    won.Attach<eng::Image>().color = Vec4(0.05f, 0.1f, 0.2f, 0.85f);
    AddText(s, "winText", &won, Vec2(0.5f, 0.2f), Vec2(640, 100), "Race Won!", 72, Vec4(1, 0.85f, 0.2f, 1));
    AddText(s, "missionBonusText", &won, Vec2(0.5f, 0.45f), Vec2(640, 60), "Level bonus: 250 coins", 36);
    AddButton(s, "Next", &won, Vec2(0.5f, 0.78f), Vec2(260, 80), "Next", flow, Vec4(0.2f, 0.7f, 0.3f, 1));
    won.SetShown(false);
    flow.won = &won;
    // With no screens listed, Show changes nothing here, and the "Next" button just starts loading
    // the menu.
    flow.screens = {};
    (void)hud;
}

class DemoGame : public window::WindowGame {
public:
    DemoGame() {
        // The type registry is global, so a function-local static makes the registration run once
        // per process, however many games are created.
        static const bool registered = [] {
            eng::RegisterMediaComponents();
            eng::RegisterUiComponents();
            eng::RegisterPathComponents();
            auto& r = eng::TypeRegistry::Global();
            r.Add<DemoRider>("DemoRider");
            r.Add<DemoCamera>("DemoCamera");
            r.Add<DemoCountdown>("DemoCountdown");
            // Btn is registered as a method because the buttons refer to it by name.
            r.Add<DemoFlow>("DemoFlow").Method("Btn", &DemoFlow::Btn);
            return true;
        }();
        (void)registered;
        engine_.SetStore(&store_);
        ads_.Attach(engine_);
        engine_.RegisterScene("Menu", BuildMenu);
        engine_.RegisterScene("Race", BuildRace);
        engine_.SetBuildList({"Menu", "Race"});
        eng::UiSystem::Install(engine_);
    }
    eng::Engine& engine() override { return engine_; }

private:
    // Members are destroyed in reverse order: the ads first, then the engine they were attached
    // to, and last the store, which the engine was given by pointer. Keep this order when adding
    // members.
    eng::Store store_;
    eng::Engine engine_;
    eng::AdSandbox ads_;
};

}  // namespace

// The window options are not used.
std::unique_ptr<window::WindowGame> MakeDemoGame(const window::WindowOptions&) { return std::make_unique<DemoGame>(); }

}  // namespace demo
