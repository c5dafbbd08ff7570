#pragma once
// The keys of the additions (M, F11, Alt+Enter, F12, and whatever comes
// next): one table of key to action, which each addition fills once at
// program start. A bound key acts once per press, when it is let go, as the
// game's own keys do, right after the game's control keys.

// Whether Alt must be held with the key, or must not be. Players let go of
// Alt and the key in either order, so Alt counts when it was down in this
// frame or the one before: Alt+Enter never also counts as Enter alone.
enum class KeyChord { Alone, WithAlt, WithoutAlt };

using KeyAction = void (*)();

void bindKey(int key, KeyAction action, KeyChord chord = KeyChord::Alone);
// As at program start: no key bound (for a test that plugs the additions in again).
void unbindAllKeys();

// Once a frame. Every bound key is tested, so a release is spent even where
// it does nothing; an action that two keys ask for in one frame (F11 and
// Alt+Enter) runs once, in the order of the table.
void handleBoundKeys();
