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

std::vector<KeyBinding>& bindings()
{
    static std::vector<KeyBinding> table;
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
struct KeyReleases {
    std::vector<std::pair<int, bool>> tested;

    bool released(int key)
    {
        for (const auto& [testedKey, wasReleased] : tested) {
            if (testedKey == key) {
                return wasReleased;
            }
        }
        tested.emplace_back(key, keyReleased(key));
        return tested.back().second;
    }
};

}  // namespace

void bindKey(int key, KeyAction action, KeyChord chord) { bindings().push_back({key, action, chord}); }

void unbindAllKeys() { bindings().clear(); }

void handleBoundKeys()
{
    const bool alt = altHeldLately();
    KeyReleases releases;
    std::vector<KeyAction> due;
    for (const KeyBinding& binding : bindings()) {
        const bool released = releases.released(binding.key);
        const bool dueAlready = std::find(due.begin(), due.end(), binding.action) != due.end();
        if (released && chordMatches(binding.chord, alt) && !dueAlready) {
            due.push_back(binding.action);
        }
    }
    for (const KeyAction action : due) {
        action();
    }
}
