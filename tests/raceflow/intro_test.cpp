/*
 * Steps scenes through the moments before a race and checks what is shown: camera cuts, an opening
 * sound and camera depth, the reveal of the player, and a gate that the player's arrival removes.
 * Each test builds a small scene with Build, advances it with Frames or Seconds, and compares
 * shown objects, log lines or static flags with expected values. RevealTest reads its scene as one
 * short string of letters, while GateTest moves colliders into and out of a trigger. The flags
 * activewait and padle_anim are static and outlive a scene, so tests set them to the wrong value
 * first where a reset has to be proved.
 */
#include "opponents/ActiveObjects.h"
#include "opponents/Cam_Pos.h"
#include "opponents/DoorEnter.h"
#include "opponents/IntroEndAtGo.h"
#include "opponents/Switch_Cam.h"
#include "race/Start_timer.h"
#include "tests/raceflow/RaceFlowFixture.h"

namespace {

class IntroTest : public raceflow_test::RaceFlowFixture {
protected:
    // Time reached through To; steps made directly with Frames or Seconds are not counted in it.
    double now = 0.0;
    void To(double t) {
        // Steps just the difference, so To(1.9) followed by To(2.1) runs 0.2 s. Times must ascend,
        // or the step would be negative.
        Seconds(t - now);
        now = t;
    }
};

TEST_F(IntroTest, IntroCamerasCutThenTheMainCameraTakesOver) {
    std::vector<eng::SceneObject*> cams;
    eng::SceneObject* mainCam = nullptr;
    Build([&](eng::Scene& s) {
        for (const char* n : {"Cam1", "Cam2", "Cam3"}) cams.push_back(raceflow_test::RaceScene::Hidden(s, n));
        mainCam = raceflow_test::RaceScene::Hidden(s, "MainCamera");
        auto& sw = s.CreateObject("Intro").Attach<Switch_Cam>();
        sw.Cams = cams;
        sw.cameraMain = mainCam;
    });
    struct Moment {
        double at;
        const char* shown;  // '1' to '3' intro camera, 'M' main
    };
    // Samples sit 0.1 s either side of the cuts at 2, 3.5 and 5 s, so the exact frame of a cut
    // does not matter. The sample at 9 s shows that the main camera stays.
    const Moment timeline[] = {{0.0, "100-"}, {1.9, "100-"}, {2.1, "010-"}, {3.4, "010-"},
                               {3.6, "001-"}, {4.9, "001-"}, {5.1, "000M"}, {9.0, "000M"}};
    for (const auto& m : timeline) {
        To(m.at);
        // One digit per intro camera in the order of Cams, then the main camera: "010-" means that
        // the second intro camera alone is shown.
        std::string state;
        for (auto* c : cams) state += c->shown() ? '1' : '0';
        state += mainCam->shown() ? 'M' : '-';
        EXPECT_EQ(state, m.shown) << "at " << m.at << " s";
    }
}

TEST_F(IntroTest, CameraCutsStartAgainWhenReEnabled) {
    std::vector<eng::SceneObject*> cams;
    Switch_Cam* sw = nullptr;
    Build([&](eng::Scene& s) {
        for (const char* n : {"Cam1", "Cam2", "Cam3"}) cams.push_back(raceflow_test::RaceScene::Hidden(s, n));
        sw = &s.CreateObject("Intro").Attach<Switch_Cam>();
        sw->Cams = cams;
    });
    To(5.5);
    // 5.5 s is past the last cut, and no frame runs between re-enabling and the check, so the
    // sequence must show its first camera at once.
    sw->setEnabled(false);
    sw->setEnabled(true);
    EXPECT_TRUE(cams[0]->shown());
}

TEST_F(IntroTest, FewerThanThreeIntroCamerasIsReported) {
    Build([&](eng::Scene& s) {
        auto& sw = s.CreateObject("Intro").Attach<Switch_Cam>();
        sw.Cams = {raceflow_test::RaceScene::Hidden(s, "Cam1"), raceflow_test::RaceScene::Hidden(s, "Cam2")};
    });
    // The shortage must be logged by the time Build returns. Stepping to 6 s then passes all the
    // cut times with the short list in place.
    EXPECT_TRUE(Logged("Switch_Cam on \"Intro\": needs 3 intro cameras in Cams, has 2"));
    To(6);
    EXPECT_FALSE(engine.scene().AllNamed("Cam1")->front()->shown());
}

TEST_F(IntroTest, SoundAtThreeSecondsAndDepthChangeFromFifteenToSeventeen) {
    eng::AudioSource* sound = nullptr;
    eng::Camera* extra = nullptr;
    Build([&](eng::Scene& s) {
        extra = &s.CreateObject("ExtraCamera").Attach<eng::Camera>();
        // 3 differs from both later values, 0 and -1, so an untouched depth can be told from a
        // changed one.
        extra->depth = 3.f;
        auto& o = s.CreateObject("Announcer");
        sound = &o.Attach<eng::AudioSource>();
        sound->clip.name = "crowd";
        o.Attach<Cam_Pos>().Initialcamera = extra;
    });
    struct Moment {
        double at;
        std::size_t sounds;
        float depth;
    };
    // The sound count reaches 1 near 3 s and stays there, so a second playing would show. The
    // sample at 40 s catches late changes of either value.
    const Moment timeline[] = {{2.9, 0, 3.f}, {3.1, 1, 3.f}, {14.9, 1, 3.f}, {15.1, 1, 0.f}, {16.9, 1, 0.f},
                               {17.1, 1, -1.f}, {40.0, 1, -1.f}};
    for (const auto& m : timeline) {
        To(m.at);
        EXPECT_EQ(sound->played.size(), m.sounds) << "at " << m.at << " s";
        EXPECT_EQ(extra->depth, m.depth) << "at " << m.at << " s";
    }
}

class RevealTest : public IntroTest {
protected:
    // These pointers belong to the scene of the latest BuildIntro call, which replaces them all.
    ActiveObjects* intro = nullptr;
    eng::SceneObject* player = nullptr;
    eng::SceneObject* camera = nullptr;
    eng::SceneObject* gamePlay = nullptr;
    eng::SceneObject* startScene = nullptr;

    void BuildIntro(float delay, bool withCountdown = false) {
        // The two parameters are captured by copy, so the builder does not refer to them after
        // this function has returned.
        Build([&, delay, withCountdown](eng::Scene& s) {
            player = &s.CreateObject("Player");
            player->setTag("Player");
            camera = raceflow_test::RaceScene::Hidden(s, "IntroCamera");
            gamePlay = raceflow_test::RaceScene::Hidden(s, "GamePlay");
            startScene = &s.CreateObject("StartScene");
            intro = &s.CreateObject("Intro").Attach<ActiveObjects>();
            intro->delayTime = delay;
            intro->player = player;
            intro->initialCamera = camera;
            intro->gamePlay = gamePlay;
            intro->startScene = {startScene};
            // Markers for levels 0 to 7. The x position equals the level and the yaw is ten times
            // it, so level 3 gives x = 3 and 30 degrees, and a wrong index shows in both.
            for (int level = 0; level < 8; ++level) {
                auto& p = s.CreateObject("PlayerStart" + std::to_string(level));
                p.transform.setLocalPosition({float(level), 0.f, 10.f});
                p.transform.setLocalEulerAngles({0.f, 10.f * level, 0.f});
                intro->playerPos.push_back(&p);
                auto& c = s.CreateObject("CamStart" + std::to_string(level));
                c.transform.setLocalPosition({float(level), 5.f, 0.f});
                intro->initCamPos.push_back(&c);
            }
            if (withCountdown) {
                s.CreateObject("Countdown").Attach<Start_timer>();
                s.CreateObject("IntroEnd").Attach<IntroEndAtGo>();
            }
        });
        // This frame lets the intro swap the player for its camera, giving "CS". Tests count their
        // own frames from here.
        Frames(1);
    }
    // 'P' player shown, 'C' intro camera shown, 'G' in-race objects shown, 'S' the intro scenery shown.
    std::string Shown() {
        // The letters are added in a fixed order, so a whole state can be compared as one string.
        std::string s;
        if (player->shown()) s += 'P';
        if (camera->shown()) s += 'C';
        if (gamePlay->shown()) s += 'G';
        if (startScene->shown()) s += 'S';
        return s;
    }
};

TEST_F(RevealTest, PlayerAndCameraStartAtTheLevelsMarkers) {
    for (int level : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        store.SetInt("SelectLevel", level);
        // Set beforehand so that the check below proves that the new scene clears it; left true,
        // it would start the reveal.
        ActiveObjectsState::activewait = true;
        BuildIntro(0.f);
        EXPECT_FALSE(ActiveObjectsState::activewait);
        EXPECT_EQ(Shown(), "CS");
        EXPECT_EQ(player->transform.position(), eng::Vec3(float(level), 0.f, 10.f));
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1 instead of the components.
        EXPECT_NEAR(std::abs(glm::dot(player->transform.localRotation(), eng::EulerToQuat({0.f, 10.f * level, 0.f}))),
                    1.f, 1e-5f);
        EXPECT_EQ(camera->transform.position(), eng::Vec3(float(level), 5.f, 0.f));
    }
}

TEST_F(RevealTest, LevelWithoutAMarkerIsReported) {
    store.SetInt("SelectLevel", 8);
    BuildIntro(0.f);
    EXPECT_TRUE(Logged("ActiveObjects on \"Intro\": no playerPos marker for level 8"));
    EXPECT_TRUE(Logged("ActiveObjects on \"Intro\": no initCamPos marker for level 8"));
}

TEST_F(RevealTest, WithoutTheFlagThePlayerStaysHidden) {
    BuildIntro(0.f);
    To(30);
    EXPECT_EQ(Shown(), "CS");
}

TEST_F(RevealTest, RevealComesTheDelayAfterTheFlag) {
    struct Case {
        float delay;
        int framesUntilShown;
    };
    // With no delay the reveal comes in the first frame after the flag. A delay of 1 s adds 30
    // frames, which makes 31.
    for (const Case c : {Case{0.f, 1}, Case{1.f, 31}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay);
        BuildIntro(c.delay);
        ActiveObjectsState::activewait = true;
        // For the case without delay this runs no frames, so the check below sees the state before
        // the flag can act.
        Frames(c.framesUntilShown - 1);
        EXPECT_EQ(Shown(), "CS");
        Frames(1);
        EXPECT_EQ(Shown(), "PG");
        // Lowering and raising the flag invites a second reveal, and the camera is put back for it
        // to hide. Forty frames outlast the longest delay of 31.
        ActiveObjectsState::activewait = false;
        camera->SetShown(true);
        ActiveObjectsState::activewait = true;
        Frames(40);
        EXPECT_EQ(Shown(), "PCG");  // revealed once per scene
    }
}

TEST_F(RevealTest, CountdownsGoEndsTheIntro) {
    Mode("QuickRace");
    Start_timerState::padle_anim = true;  // left over from the last race: the countdown clears it first
    BuildIntro(0.5f, true);
    EXPECT_FALSE(ActiveObjectsState::activewait);
    EXPECT_EQ(Shown(), "CS");
    // BuildIntro has already run frame 1, so 119 more end on frame 120.
    Frames(119);  // frame 120: "1" is still up
    EXPECT_FALSE(ActiveObjectsState::activewait);
    EXPECT_EQ(Shown(), "CS");
    Frames(1);  // frame 121: " GO!! "
    EXPECT_TRUE(Start_timerState::padle_anim);
    // activewait is read one frame after padle_anim, as the signal may take a further frame to be
    // passed on.
    Frames(1);
    EXPECT_TRUE(ActiveObjectsState::activewait);
    Seconds(0.6);
    EXPECT_EQ(Shown(), "PG");
}

class GateTest : public raceflow_test::RaceFlowFixture {
protected:
    eng::SceneObject* door = nullptr;
    void BuildGate() {
        Build([&](eng::Scene& s) {
            s.CreateObject("Start_Gate");
            door = &s.CreateObject("Door");
            door->Attach<eng::BoxCollider>().setTrigger(true);
            door->Attach<DoorEnter>();
            for (const char* name : {"Rider", "Opponent"}) {
                auto& o = s.CreateObject(name);
                // Both start 50 units from the door at the origin, so neither touches the trigger
                // before Enter moves it.
                o.transform.setLocalPosition({50.f, 0.f, 0.f});
                o.Attach<eng::SphereCollider>();
            }
        });
        engine.Find("Rider")->setTag("Player");
        Frames(1);
    }
    void Enter(const char* name) {
        auto* o = engine.Find(name);
        // One frame on the door and one away from it. Without leaving, a second call would not
        // count as a new entry.
        o->transform.setPosition({0.f, 0.f, 0.f});
        Frames(1);
        o->transform.setPosition({50.f, 0.f, 0.f});
        Frames(1);
    }
};

TEST_F(GateTest, OnlyThePlayerRemovesTheGate) {
    BuildGate();
    // The opponent goes first, while the gate still stands; after the player the check would prove
    // nothing.
    Enter("Opponent");
    EXPECT_NE(engine.Find("Start_Gate"), nullptr);
    Enter("Rider");
    EXPECT_EQ(engine.Find("Start_Gate"), nullptr);
    Enter("Rider");  // gone for good: nothing left to remove
    EXPECT_EQ(engine.Find("Start_Gate"), nullptr);
}

}  // namespace
