#pragma once
// The materials a scene can name in MeshRenderer::material (and in lists of materials such as a rider's clothes).
// The renderer tints a model by the material's colour times MeshRenderer::color; only the parts of a model
// that take a tint change (a rider's jersey, a bike's frame; see MeshCatalogue.h).
//
//   clothes   "RiderRed" "RiderBlue" "RiderGreen" "RiderYellow" "RiderOrange" "RiderPurple" "RiderBlack" "RiderWhite"
//   bikes     "BikeRed" "BikeBlue" "BikeGreen" "BikeYellow" "BikeOrange" "BikePurple" "BikeBlack" "BikeChrome"
//   world     "Default" "Grass" "Asphalt" "Concrete" "Wood" "Metal" "Leaves" "Snow" "Water" "Sand"
//   special   "Gold" (coins, slightly glowing), "Glow" (boost effects, full brightness), "Shadow" (dark, unlit)
//   any       "#RRGGBB": that colour
//
// An empty name is "Default": white, or the model's own colour (MeshCatalogue.h). An unknown name draws white and is reported once on standard error.
#include <string_view>

#include "platform/engine/Math.h"

namespace render {

struct MaterialLook {
    eng::Vec3 color{1.f};
    float glow = 0.f;  // 0 lit, 1 full colour whatever the light
};

// The look of a material name; false (and white) for a name that is not known.
bool LookupMaterial(std::string_view name, MaterialLook& out);

}  // namespace render
