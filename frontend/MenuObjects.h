#pragma once
#include "platform/engine/Object.h"

namespace menu {

// Screens are shown and hidden through references the scene editor may leave empty; an empty one is skipped.
inline void Show(eng::GameObject* o, bool shown = true) {
    if (o) o->SetActive(shown);
}
inline void Hide(eng::GameObject* o) { Show(o, false); }

}  // namespace menu
