#pragma once
// The title screen names what lies behind its doors: one line below its own
// texts, in their style, for the table of the best runs and the options. It
// goes with the title texts: where another screen stands in for them, it is
// not shown either.

#include "render/hud_lines.h"

// The line, from the middle of the window.
HudLine titleDoorsLine();
// Once a frame, and for every new game: the line follows the title texts.
void followTitleTexts();
