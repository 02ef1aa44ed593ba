/*
 * Replaces a hint's text at start when a keyboard is present.
 */
#include "hud/KeyHint.h"

#include "platform/ui/Ui.h"

void KeyHint::Begin() {
    if (!engine().platform().keyboard || keyboardText.empty()) return;
    if (auto* t = object().Find<eng::Text>()) t->text = keyboardText;
}
