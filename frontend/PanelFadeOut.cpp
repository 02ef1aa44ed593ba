#include "frontend/PanelFadeOut.h"


void PanelFadeOut::Begin() { eng::Show(fade); }
