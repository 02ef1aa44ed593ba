/*
 * Finds or attaches an object's lifeline and returns its token; a destroyed object gets a token
 * that is false from the start.
 */
#include "platform/adnet/AdLifeline.h"

#include "platform/engine/TypeRegistry.h"

namespace eng {

std::shared_ptr<const bool> AdLifeline::Of(SceneObject& obj) {
    if (obj.destroyed()) return std::make_shared<const bool>(false);
    auto* line = obj.Find<AdLifeline>();
    if (!line) {
        TypeRegistry::Global().Add<AdLifeline>("AdLifeline");
        line = &obj.Attach<AdLifeline>();
    }
    return line->alive_;
}

}  // namespace eng
