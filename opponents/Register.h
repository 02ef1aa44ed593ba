#pragma once

// Registers every component of this folder with the engine, so scenes can place them by name.
void RegisterOpponentsComponents();
// The halves it is made of, one per group of components.
void RegisterOpponentsCore();
void RegisterOpponentsFlow();
