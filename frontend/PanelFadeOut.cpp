/*
 * Turns the overlay on once, when the component starts.
 */
#include "frontend/PanelFadeOut.h"

#include "platform/engine/Engine.h"

void PanelFadeOut::Begin() { eng::Show(fade); }
