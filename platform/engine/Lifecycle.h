#pragma once
// The one statement of when the engine calls a component, which every dispatch in the engine follows.
//
// Wake      once, the first time its object is shown in the tree (for a loaded scene: after every object of
//           the scene exists and has its settings; for a copy or a new object: at once).
// Enabled   right after Wake, and on every later change to enabled-and-shown-in-the-tree.
// Begin     once, before the component's first FixedTick or Tick: at the start of the first frame that
//           begins with it enabled and shown. Hiding and showing the object never runs it again.
// Frame     poll input -> Begin of pending components -> fixed steps due (FixedTick of every begun,
//           enabled, shown component, then trigger detection and TriggerEntered on both sides) -> Tick ->
//           scheduled calls due, then timed sequences due -> DrawGui -> destroyed objects removed, scene
//           switch, saved keys committed.
// Triggers  a pair enters when one trigger and one solid collider overlap after a step and did not before;
//           both objects' enabled components hear of it. Two triggers, or two solid colliders, never meet.
// Order     each pass (FixedTick, Tick, DrawGui) calls components in the order they were attached, whatever
//           their types (the engine calls neighbours of one type together, which keeps that order).
// Iteration Objects created or shown during a pass begin next frame; a component disabled or hidden during a
//           pass is skipped from that moment. Destroying an object during a pass only queues it: it runs out
//           the pass, then hears Disabled and Destroyed and is removed, so no neighbour is ever skipped.
// Disabled  on every change away from enabled-and-shown, and before Destroyed.
// Destroyed once, when its object is destroyed or its scene unloads (only for components that woke).
// Memory    objects and components stay where they were made until their scene unloads, destroyed ones too;
//           then they end (their C++ destructors run) objects in creation order, each one's components in
//           attach order. Nothing's memory is reused within a scene.
// Sequences end when their object is hidden or destroyed; scheduled calls survive hiding and end with
//           their component. Both count scaled game time, so they stand still at time scale 0.
