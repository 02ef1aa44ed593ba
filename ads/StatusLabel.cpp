/*
 * Resolves the object and its text component anew on every call, so no pointer is kept between
 * writes.
 */
#include "ads/StatusLabel.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

void SetStatusLabel(eng::Engine& engine, std::string_view objectName, std::string_view text) {
    if (auto* obj = engine.Find(objectName))
        if (auto* label = obj->Find<eng::Text>()) label->text = text;
}
