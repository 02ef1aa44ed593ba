/*
 * Turns a material name into a colour and a glow, using only a constant table, so calls need no
 * set-up or order. The result is reset first, then the name is tried as empty, as a hex colour,
 * and as an exact, case-sensitive table entry; a miss leaves plain white.
 */
#include "platform/render/Materials.h"

#include <array>
#include <charconv>

namespace render {

namespace {

struct MaterialRow {
    std::string_view name;
    eng::Vec3 color;
    float glow;
};

// Searched from the top, so if two rows shared a name the first would win.
constexpr std::array kMaterials{
    MaterialRow{"Default", {1.f, 1.f, 1.f}, 0.f},
    MaterialRow{"RiderRed", {0.90f, 0.16f, 0.14f}, 0.f},
    MaterialRow{"RiderBlue", {0.14f, 0.36f, 0.92f}, 0.f},
    MaterialRow{"RiderGreen", {0.16f, 0.72f, 0.26f}, 0.f},
    MaterialRow{"RiderYellow", {0.98f, 0.84f, 0.12f}, 0.f},
    MaterialRow{"RiderOrange", {1.0f, 0.50f, 0.08f}, 0.f},
    MaterialRow{"RiderPurple", {0.58f, 0.22f, 0.82f}, 0.f},
    MaterialRow{"RiderBlack", {0.16f, 0.16f, 0.18f}, 0.f},
    MaterialRow{"RiderWhite", {0.95f, 0.95f, 0.95f}, 0.f},
    MaterialRow{"BikeRed", {0.85f, 0.10f, 0.10f}, 0.f},
    MaterialRow{"BikeBlue", {0.10f, 0.30f, 0.85f}, 0.f},
    MaterialRow{"BikeGreen", {0.12f, 0.65f, 0.22f}, 0.f},
    MaterialRow{"BikeYellow", {0.98f, 0.80f, 0.10f}, 0.f},
    MaterialRow{"BikeOrange", {1.0f, 0.45f, 0.05f}, 0.f},
    MaterialRow{"BikePurple", {0.52f, 0.18f, 0.78f}, 0.f},
    MaterialRow{"BikeBlack", {0.12f, 0.12f, 0.14f}, 0.f},
    MaterialRow{"BikeChrome", {0.80f, 0.83f, 0.88f}, 0.f},
    MaterialRow{"Grass", {0.36f, 0.62f, 0.26f}, 0.f},
    MaterialRow{"Asphalt", {0.27f, 0.27f, 0.30f}, 0.f},
    MaterialRow{"Concrete", {0.70f, 0.70f, 0.68f}, 0.f},
    MaterialRow{"Wood", {0.55f, 0.38f, 0.22f}, 0.f},
    MaterialRow{"Metal", {0.60f, 0.63f, 0.68f}, 0.f},
    MaterialRow{"Leaves", {0.22f, 0.52f, 0.20f}, 0.f},
    MaterialRow{"Snow", {0.95f, 0.97f, 1.0f}, 0.f},
    MaterialRow{"Water", {0.20f, 0.45f, 0.75f}, 0.f},
    MaterialRow{"Sand", {0.86f, 0.76f, 0.52f}, 0.f},
    MaterialRow{"Gold", {1.0f, 0.84f, 0.25f}, 0.25f},
    MaterialRow{"Glow", {0.35f, 0.95f, 1.0f}, 1.f},
    MaterialRow{"Shadow", {0.05f, 0.05f, 0.06f}, 1.f},
};

// Leaves out untouched on failure, so the white set by LookupMaterial survives a malformed colour.
bool ParseHex(std::string_view hex, eng::Vec3& out) {
    if (hex.size() != 7 || hex[0] != '#') return false;
    unsigned v = 0;
    auto r = std::from_chars(hex.data() + 1, hex.data() + 7, v, 16);
    // Parsing stops without an error at the first non-hex character once a digit is read, so the
    // end is checked too: "#12G456" stops after "12" and is refused.
    if (r.ec != std::errc() || r.ptr != hex.data() + 7) return false;
    // "#FF8000" splits into 255, 128 and 0, giving about (1, 0.5, 0).
    out = eng::Vec3(static_cast<float>((v >> 16) & 255u), static_cast<float>((v >> 8) & 255u),
                    static_cast<float>(v & 255u)) / 255.f;
    return true;
}

}  // namespace

bool LookupMaterial(std::string_view name, MaterialLook& out) {
    // ParseHex fills in only the colour, so a hex material keeps the zero glow set here.
    out = MaterialLook{};
    if (name.empty()) return true;
    if (ParseHex(name, out.color)) return true;
    // A malformed hex name such as "#FFF" also gets this far, matches no row and returns false.
    for (const auto& row : kMaterials)
        if (row.name == name) {
            out = {row.color, row.glow};
            return true;
        }
    return false;
}

}  // namespace render
