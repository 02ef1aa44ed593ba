/*
 * Shows the panel, then stores 0 or 1 under one key and hides it; without a panel the choice is
 * still stored.
 */
#include "frontend/ControllSelection.h"

#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace {
// These numbers go into the store, so changing them alters what existing saves mean.
constexpr int kTiltControl = 0;
constexpr int kSwipeControl = 1;
}  // namespace

void ControllSelection::ControlOpen() {
    if (ControlPanel) ControlPanel->SetShown(true);
}

void ControllSelection::tilt() {
    engine().store().SetInt("tilt", kTiltControl);
    if (ControlPanel) ControlPanel->SetShown(false);
}

void ControllSelection::swap() {
    engine().store().SetInt("tilt", kSwipeControl);
    if (ControlPanel) ControlPanel->SetShown(false);
}
