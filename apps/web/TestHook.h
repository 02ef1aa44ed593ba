#pragma once
// The page's one entry for browser tests: `cadence_ask(line)` takes a command line of the window's automation
// and returns its reply. It answers questions only (where a button is, a saved key, the scene, a text); the
// taps in a test are real touch events.
#include "apps/window/Automation.h"

namespace web {

void InstallTestHook(window::AutomationHost host);
// After the game closed: the hook answers that it is gone.
void RemoveTestHook();

}  // namespace web
