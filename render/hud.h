#pragma once

// The texts of a frame: HUD or end screen, title, notices, help block.
void renderHud();
// The five option lines of the help block.
void renderHelpOverlay();
// The three score lines of both end screens.
void renderFinalScore();
