#include "frontend/PanelFadeOut.h"

#include "frontend/MenuObjects.h"

void PanelFadeOut::Start() { menu::Show(fade); }
