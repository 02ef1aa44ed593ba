#include "platform/adnet/AdLifeline.h"

#include "platform/engine/TypeRegistry.h"

namespace eng {

std::shared_ptr<const bool> AdLifeline::Of(GameObject& obj) {
    if (obj.destroyed()) return std::make_shared<const bool>(false);
    auto* line = obj.GetComponent<AdLifeline>();
    if (!line) {
        TypeRegistry::Global().Add<AdLifeline>("AdLifeline");
        line = &obj.AddComponent<AdLifeline>();
    }
    return line->alive_;
}

}  // namespace eng
