#pragma once
// How far the mouse and the stick turn the cat. The player's own steering is
// a choice the kept settings make (and that an options screen may change
// while the game runs); the player control steers with the steering of the
// run being played, which is the player's own unless a replay plays a run
// that was recorded with other values.

// The steering change per pixel of horizontal mouse motion, at mouse speed 1.
inline constexpr float defaultMouseSteeringPerPixel = 0.004f;
// A resting stick seldom reads exactly zero; below this it does not steer.
inline constexpr float defaultPadDeadZone = 0.2f;

struct Steering {
    float mouseSteeringPerPixel = defaultMouseSteeringPerPixel;
    float padDeadZone = defaultPadDeadZone;
};

// The player's own, which the player's choices alone write.
const Steering& playersSteering();
void setPlayersSteering(const Steering& steering);

// What the player control steers with.
const Steering& runSteering();
// A replay swaps the steering its run was recorded with in whole, and out
// again when it ends; the player's own stays as it is meanwhile.
void steerRunWith(const Steering& recorded);
void steerRunAsThePlayer();
