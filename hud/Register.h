#pragma once

// The presentation components: the race's standing, meter, countdown echo, banners and pace effects, and the
// shops' cards and notes. They read the game's values and never write one.
void RegisterHudComponents();
