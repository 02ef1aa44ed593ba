#include "frontend/PanelFadeOut.h"


void PanelFadeOut::Start() { eng::Show(fade); }
