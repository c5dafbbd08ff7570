#pragma once
// The rows of the options screen, one for each setting a player may change
// there: its label, how its value reads, and how LEFT and RIGHT change it.
// A row is one entry of the table, so a setting that comes later is one more
// entry.

#include "settings/settings_text.h"

#include <string>
#include <vector>

struct OptionRow {
    const char* label;
    SettingKey key;
    // An on/off row: ENTER turns it over, and so do LEFT and RIGHT.
    bool isSwitch;
    // The value as the row shows it.
    std::string (*shown)(const KeptSettings& settings);
    // The settings with this row's value a step down (-1) or up (+1).
    void (*step)(KeptSettings& settings, int direction);
};

const std::vector<OptionRow>& optionRows();

// The next value on a grid of `step` from `value` toward `direction`: a value
// between two grid points goes to the nearer one on that side, and the range's
// ends stand where the grid would pass them.
int steppedOnGrid(int value, int direction, int step, int low, int high);
