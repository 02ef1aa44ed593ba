#pragma once
// Registers every component of this folder with the engine, so scenes can place them by name.
void RegisterRaceComponents();
