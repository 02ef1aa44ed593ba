/*
 * Describes the opponents' components to the engine's global type registry: each entry ties a
 * scene name to a class, and each field or method name to a member pointer. Required and AtLeast
 * state what a scene has to supply, so the components can index and use those objects directly.
 * The strings are what scenes refer to, so renaming a C++ member leaves scenes intact while
 * changing a string does not.
 */
#include "opponents/Register.h"

#include "opponents/AIAnimator.h"
#include "opponents/ActiveObjects.h"
#include "opponents/Cam_Pos.h"
#include "opponents/CarAnimator.h"
#include "opponents/DestroyCoin.h"
#include "opponents/DoorEnter.h"
#include "opponents/IntroEndAtGo.h"
#include "opponents/KnockOutSpeedTornament.h"
#include "opponents/Knockout_Cycle.h"
#include "opponents/SpeedController.h"
#include "opponents/Switch_Cam.h"
#include "opponents/coinRotate.h"
#include "opponents/detect_collision.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/path/SplinePath.h"
#include "platform/vehicle/BikeController.h"

void RegisterOpponentsComponents() {
    auto& types = eng::TypeRegistry::Global();
    // The spline is the one field marked Required here and in CarAnimator.
    types.Add<AIAnimator>("AIAnimator")
        .Field("spline", &AIAnimator::spline).Required()
        .Field("wrapMode", &AIAnimator::wrapMode)
        .Field("speed", &AIAnimator::speed)
        .Field("offSet", &AIAnimator::offSet)
        .Field("rotationOffset", &AIAnimator::rotationOffset)
        .Field("passedTime", &AIAnimator::passedTime);
    types.Add<CarAnimator>("CarAnimator")
        .Field("spline", &CarAnimator::spline).Required()
        .Field("wrapMode", &CarAnimator::wrapMode)
        .Field("speed", &CarAnimator::speed)
        .Field("passedTime", &CarAnimator::passedTime)
        .Field("rotationOffset", &CarAnimator::rotationOffset)
        .Field("isCollide", &CarAnimator::isCollide);
    // Nothing is Required: Begin skips a rider that is null and logs a missing bikeControl.
    types.Add<SpeedController>("SpeedController")
        .Field("player1", &SpeedController::player1)
        .Field("player2", &SpeedController::player2)
        .Field("player3", &SpeedController::player3)
        .Field("player4", &SpeedController::player4)
        .Field("bikeControl", &SpeedController::bikeControl);
    // The direction posOrNeg is left out because Begin sets it to -1 itself.
    types.Add<coinRotate>("coinRotate")
        .Field("myRotationSpeed", &coinRotate::myRotationSpeed)
        .Field("isRotateX", &coinRotate::isRotateX)
        .Field("isRotateY", &coinRotate::isRotateY)
        .Field("isRotateZ", &coinRotate::isRotateZ);
    types.Add<DestroyCoin>("DestroyCoin");
    types.Add<detect_collision>("detect_collision");
    types.Add<KnockOutSpeedTornament>("KnockOutSpeedTornament");
    // Tick, Begin and the trigger use these objects by role, so a scene has to fill in all seven.
    // The method off is registered by name so that it can be scheduled by that name.
    types.Add<Knockout_Cycle>("Knockout_Cycle")
        .Field("Dalmatian", &Knockout_Cycle::Dalmatian).Required()
        .Field("dog1", &Knockout_Cycle::dog1).Required()
        .Field("Chart", &Knockout_Cycle::Chart).Required()
        .Field("Dobermann", &Knockout_Cycle::Dobermann).Required()
        .Field("P_One", &Knockout_Cycle::P_One).Required()
        .Field("P_two", &Knockout_Cycle::P_two).Required()
        .Field("P_three", &Knockout_Cycle::P_three).Required()
        .Method("off", &Knockout_Cycle::off);
    // The minimum of 3 has to match the number of rows in kCuts in Switch_Cam.cpp; with fewer
    // cameras Enabled logs and starts no intro.
    types.Add<Switch_Cam>("Switch_Cam")
        .Field("Cams", &Switch_Cam::Cams).Required().AtLeast(3, "the intro shows three cameras")
        .Field("cameraMain", &Switch_Cam::cameraMain).Required();
    types.Add<Cam_Pos>("Cam_Pos")
        .Field("Initialcamera", &Cam_Pos::Initialcamera).Required()
        .Method("CameraDepth", &Cam_Pos::CameraDepth);
    // AtLeast applies to the field named just before it. The two marker lists are indexed by
    // "SelectLevel", so level 8 needs a ninth entry.
    types.Add<ActiveObjects>("ActiveObjects")
        .Field("delayTime", &ActiveObjects::delayTime)
        .Field("startScene", &ActiveObjects::startScene).Required()
        .AtLeast(1, "the first intro object is hidden at the reveal")
        .Field("playerPos", &ActiveObjects::playerPos).Required()
        .AtLeast(9, "one start marker for every \"SelectLevel\" a race can start with, 0 to 8")
        .Field("initCamPos", &ActiveObjects::initCamPos).Required()
        .AtLeast(9, "one camera marker for every \"SelectLevel\" a race can start with, 0 to 8")
        .Field("initialCamera", &ActiveObjects::initialCamera).Required()
        .Field("gamePlay", &ActiveObjects::gamePlay).Required()
        .Field("player", &ActiveObjects::player).Required();
    types.Add<DoorEnter>("DoorEnter");
    types.Add<IntroEndAtGo>("IntroEndAtGo");
}
