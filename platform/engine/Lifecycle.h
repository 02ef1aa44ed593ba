#pragma once
// The one statement of when the engine calls a component, which every dispatch in the engine follows.
//
// Awake     once, the first time its object is active in the hierarchy (for a loaded scene: after every object
//           of the scene exists and has its settings; for a copy or a new object: at once).
// OnEnable  right after Awake, and on every later change to enabled-and-active-in-hierarchy.
// Start     once, before the component's first FixedUpdate or Update: at the start of the first frame that
//           begins with it enabled and active. Toggling the object never runs it again.
// Frame     poll input -> Start of pending components -> fixed steps due (FixedUpdate of every started,
//           enabled, active component, then trigger detection and OnTriggerEnter on both sides) -> Update ->
//           scheduled calls due, then timed sequences due -> OnGUI -> destroyed objects removed, scene switch,
//           saved keys committed.
// Triggers  a pair enters when one trigger and one solid collider overlap after a step and did not before;
//           both objects' enabled components hear of it. Two triggers, or two solid colliders, never meet.
// Iteration Objects created or activated during a pass start next frame; a component disabled or destroyed
//           during a pass is skipped from that moment; destroyed objects are removed after the pass, so no
//           neighbour is ever skipped.
// OnDisable on every change away from enabled-and-active, and before OnDestroy.
// OnDestroy once, when its object is destroyed or its scene unloads (only for components that woke).
// Sequences end when their object is deactivated or destroyed; scheduled calls survive deactivation and
//           end with their component. Both count scaled game time, so they stand still at time scale 0.
