#pragma once
// The render scale the player chose: the share of the window's width and
// height that the 3-D view is drawn at, in percent, or automatic. The texts
// are always drawn at the window's full size.

#include <string>
#include <vector>

// The picture as built: no detour through a smaller picture.
inline constexpr int fullRenderScale = 100;
// The least share, fixed or automatic: below it the brickwork and the cat
// blur into blocks.
inline constexpr int leastRenderScale = 50;
inline constexpr int renderScaleStep = 10;
// The choice that lets the game pick the step each frame (auto_scale.h).
inline constexpr int automaticRenderScale = 0;

// Every choice in the order a list shows them: 100, 90 ... 50, then automatic.
std::vector<int> renderScaleChoices();
// "100 %", "70 %", "auto".
std::string renderScaleLabel(int choice);
// The step nearest to a share brought into 50 to 100; halves go to the
// smaller picture.
int nearestRenderScaleStep(int percent);

// The choice in force; at program start 100. Written by the settings and by
// whatever screen lets the player choose, read by the scaled scene.
int renderScaleChoice();
// Automatic, or a share brought into 50 to 100. The player chooses among the
// steps; any share between them draws as asked (the benchmark measures 75).
void setRenderScaleChoice(int choice);
