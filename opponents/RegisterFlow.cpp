/*
 * Registers the camera, intro and door components with the global type registry under the names
 * scenes use. The entries list fields and one callable method, without Required or AtLeast
 * conditions.
 */
#include "opponents/ActiveObjects.h"
#include "opponents/Cam_Pos.h"
#include "opponents/DoorEnter.h"
#include "opponents/IntroEndAtGo.h"
#include "opponents/Register.h"
#include "opponents/Switch_Cam.h"

void RegisterOpponentsFlow() {
    auto& types = eng::TypeRegistry::Global();
    // Switch_Cam checks the length of Cams itself when enabled, and stops there if it is below
    // three.
    types.Add<Switch_Cam>("Switch_Cam").Field("Cams", &Switch_Cam::Cams).Field("cameraMain", &Switch_Cam::cameraMain);
    types.Add<Cam_Pos>("Cam_Pos").Field("Initialcamera", &Cam_Pos::Initialcamera).Method("CameraDepth", &Cam_Pos::CameraDepth);
    types.Add<ActiveObjects>("ActiveObjects")
        .Field("delayTime", &ActiveObjects::delayTime)
        .Field("startScene", &ActiveObjects::startScene)
        .Field("playerPos", &ActiveObjects::playerPos)
        .Field("initCamPos", &ActiveObjects::initCamPos)
        .Field("initialCamera", &ActiveObjects::initialCamera)
        .Field("gamePlay", &ActiveObjects::gamePlay)
        .Field("player", &ActiveObjects::player);
    types.Add<DoorEnter>("DoorEnter");
    types.Add<IntroEndAtGo>("IntroEndAtGo");
}
