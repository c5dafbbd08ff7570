#pragma once

#include <glm/glm.hpp>

#include <string>

// The texts of a frame: HUD or end screen, title, notices, help block.
void renderHud();
// The five option lines of the help block.
void renderHelpOverlay();
// The three score lines of both end screens.
void renderFinalScore();

// Every text of the screens goes through here. Left empty, the screens draw
// with `textRenderer` (nothing while there is none); tests put a recorder here
// to see what is drawn where without reading pixels, and it gets a copy of
// each text.
using HudTextDrawer = void (*)(const std::string& text, float x, float y, float scale, const glm::vec3& colour);
extern HudTextDrawer hudTextDrawer;
