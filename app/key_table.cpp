#include "app/key_table.h"

#include "app/input.h"
#include "app/keys.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct KeyBinding {
    int key = 0;
    KeyAction action = nullptr;
    KeyChord chord = KeyChord::Alone;
};

struct KeyTable {
    std::vector<KeyBinding> bindings;
    // What one frame found, kept as large as the table from the moment a key
    // is bound, so that a frame allocates nothing.
    std::vector<std::pair<int, bool>> tested;  // key, released
    std::vector<KeyAction> due;
};

KeyTable& keyTable()
{
    static KeyTable table;
    return table;
}

bool altBefore = false;

// Alt in this frame or the one before; read once a frame, bound or not.
bool altHeldLately()
{
    const bool altNow =
        input().getKey(GLFW_KEY_LEFT_ALT) == GLFW_PRESS || input().getKey(GLFW_KEY_RIGHT_ALT) == GLFW_PRESS;
    const bool held = altNow || altBefore;
    altBefore = altNow;
    return held;
}

bool chordMatches(KeyChord chord, bool alt)
{
    switch (chord) {
    case KeyChord::WithAlt:
        return alt;
    case KeyChord::WithoutAlt:
        return !alt;
    case KeyChord::Alone:
        break;
    }
    return true;
}

// A key bound more than once is tested once: the test spends the release.
bool releasedOnce(std::vector<std::pair<int, bool>>& tested, int key)
{
    for (const auto& [testedKey, wasReleased] : tested) {
        if (testedKey == key) {
            return wasReleased;
        }
    }
    tested.emplace_back(key, keyReleased(key));
    return tested.back().second;
}

}  // namespace

void bindKey(int key, KeyAction action, KeyChord chord)
{
    KeyTable& table = keyTable();
    table.bindings.push_back({key, action, chord});
    table.tested.reserve(table.bindings.size());
    table.due.reserve(table.bindings.size());
}

void unbindAllKeys() { keyTable().bindings.clear(); }

void handleBoundKeys()
{
    const bool alt = altHeldLately();
    KeyTable& table = keyTable();
    table.tested.clear();
    table.due.clear();
    std::vector<KeyAction>& due = table.due;
    for (const KeyBinding& binding : table.bindings) {
        const bool released = releasedOnce(table.tested, binding.key);
        const bool dueAlready = std::find(due.begin(), due.end(), binding.action) != due.end();
        if (released && chordMatches(binding.chord, alt) && !dueAlready) {
            due.push_back(binding.action);
        }
    }
    // By index: an action that binds a key may move the list.
    for (std::size_t i = 0; i < due.size(); ++i) {
        due[i]();
    }
}
