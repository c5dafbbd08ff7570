#pragma once

#include "app/sound_output.h"

// The file a sound is loaded from, relative to the game's bin folder.
const char* soundFile(Sound sound);
