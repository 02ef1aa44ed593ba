#pragma once
// Enough to declare how a value type is read from a scene's settings (a FieldTraits specialization) in a header
// that should not pull in the JSON library; the definitions include FieldTraits.h.
#include <nlohmann/json_fwd.hpp>

namespace eng {

using Json = nlohmann::json;
class RefResolver;
struct RemapTable;

template <class M, class Enable = void>
struct FieldTraits;  // FromJson(json, M&, resolver), ToJson(const M&), Remap(M&, table), Name()

}  // namespace eng
