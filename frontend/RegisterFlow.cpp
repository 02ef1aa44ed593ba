/*
 * Adds four component types to the global registry under their class names. ControllSelection also
 * exposes a panel field and three methods, while the other three are registered by name alone.
 */
#include "frontend/ControllSelection.h"
#include "frontend/DragExample.h"
#include "frontend/GraphicIgnoreRaycast.h"
#include "frontend/MissionComplete.h"
#include "frontend/Register.h"

void RegisterFrontendFlow() {
    auto& types = eng::TypeRegistry::Global();
    types.Add<MissionComplete>("MissionComplete");
    types.Add<ControllSelection>("ControllSelection")
        .Field("ControlPanel", &ControllSelection::ControlPanel)
        .Method("ControlOpen", &ControllSelection::ControlOpen)
        .Method("tilt", &ControllSelection::tilt)
        .Method("swap", &ControllSelection::swap);
    types.Add<GraphicIgnoreRaycast>("GraphicIgnoreRaycast");
    types.Add<DragExample>("DragExample");
}
