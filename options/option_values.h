#pragma once
// The game's values as the options screen reads and changes them. Every value
// the screen changes is written here and nowhere else in options/: each
// change acts at once and is kept in the settings file before the frame that
// shows it.

#include "settings/settings_text.h"

// The player's settings as they stand now.
KeptSettings optionValuesNow();
// Gives the game `wanted`'s value of `key`, at once, and keeps it.
void changeOptionValue(const KeptSettings& wanted, SettingKey key);
// A running game pauses under the screen, as P would pause it.
void pauseUnderOptions();
