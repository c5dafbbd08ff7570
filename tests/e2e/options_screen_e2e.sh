#!/usr/bin/env bash
# The options screen as a new player finds it, without the README: the title
# names O, O opens the screen, a change there, ESC closes it and the game goes
# on, ESC again quits; the next start shows the change, in the file and on the
# screen. A change that the screen shows is on disk already: a game killed
# right after it loses nothing.
source "$(dirname "$0")/lib.sh" "$1"
start_x

SETTINGS=$XDG_CONFIG_HOME/marrowgate/settings.conf
# Where the title names its doors, and where the screen's rows and values
# stand, in a 1024x768 window.
REGION_DOORS=600x40+200+560
REGION_OPTIONS=700x290+180+160

kept() {
    awk -F' *= *' -v key="$1" '$1 == key {value = $2} END {print value}' "$SETTINGS"
}
expect_kept() {
    local key=$1 value=$2
    [[ -f "$SETTINGS" && "$(kept "$key")" == "$value" ]] ||
        fail "$key is '$(kept "$key" 2>/dev/null)' in the settings, not '$value': $(cat "$SETTINGS" 2>/dev/null)"
}
expect_options() {
    wait_for_screen_texts "$REGION_OPTIONS" 30 OPTIONS "$@"
}

# --- Found from the title, changed, closed, and the game goes on ------------
start_game_ready
focus_game
# OCR reads the lone O as a zero as often as not.
wait_for_screen_texts "$REGION_DOORS" 30 'TAB-BESTRUNS,' '-OPTIONS'
press o
expect_options Sound Volume 100% Mousespeed 1.00 Paddeadzone 0.20 Fullscreen Renderscale Frame-ratecap
press Down Left
expect_options 90%
expect_kept volume 90
press Escape
wait_for_screen_texts "$REGION_TITLE" 30 PRESSSPACETOSTARTTHEGAME
assert_alive "after ESC on the options screen"
quit_game
[[ -s "$E2E_ERR" ]] && fail "standard error in a plain run: $(cat "$E2E_ERR")"
expect_kept volume 90

# --- The next start begins with it ------------------------------------------
start_game_ready
focus_game
press o
expect_options 90%

# --- Shown is kept: killed right after a change, the file has it ------------
press Down Down Right
expect_options 1.10
kill -9 "$GAME_PID"
wait_for_exit
expect_kept mouse_speed 1.10
expect_kept volume 90
echo "options screen: named on the title, found with O, a change kept over ESC and a restart, and kept when the game is killed right after it shows"
