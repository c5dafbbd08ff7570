#pragma once
// The volume keys: down with - and up with + (the keypad's too), a tenth at a
// time, each press with a short notice of the level. M stays apart: muting
// keeps the level, and the level changes also while muted.

#include <string>
#include <vector>

inline constexpr int volumeStep = 10;
inline constexpr double volumeNoticeSeconds = 1.5;

// The next level down or up: a level between two steps goes to the nearer
// step in that direction, and 0 and 100 are the ends.
int volumeStepDown(int percent);
int volumeStepUp(int percent);

// "Volume: 70 %", and while M has the sound off, "Volume: 70 % (sound off: M)".
std::string volumeNotice(int percent, bool soundIsOn);

void turnVolumeDown();
void turnVolumeUp();

// The printable keys whose key in the player's keyboard layout prints
// `printed`, as `keyName` (glfwGetKeyName) tells: on a German keyboard "-"
// and "+" lie where the US keyboard has "/" and "]".
using KeyNamer = const char* (*)(int key, int scancode);
std::vector<int> keysPrinting(const std::string& printed, KeyNamer keyName);

// - and + of the US keyboard and the keypad, at program start.
void bindVolumeKeys();
// The keys that print - and + in the player's layout too, once GLFW runs.
void bindLayoutVolumeKeys();
