#!/usr/bin/env bash
# Settings that last, as a player meets them. One run: M, the volume down
# twice with -, F11, ESC; the next run starts in full screen, muted and at
# that volume, and F11 takes it to the kept window size. A settings file that
# is no settings file is moved aside, with one line, and the game plays with
# the defaults. Arguments win over the file for their run and are not written
# back. F12 saves into the folder that
# the desktop's user-dirs.dirs names. A config folder that cannot be made
# costs one line, once, and the game plays on.
source "$(dirname "$0")/lib.sh" "$1"
unset XDG_PICTURES_DIR
start_x

SETTINGS=$XDG_CONFIG_HOME/marrowgate/settings.conf

# The kept value of a key, as the file has it.
kept() {
    awk -F' *= *' -v key="$1" '$1 == key {value = $2} END {print value}' "$SETTINGS"
}
expect_kept() {
    local key=$1 value=$2
    [[ "$(kept "$key")" == "$value" ]] || fail "$key is '$(kept "$key")' in the settings, not '$value': $(cat "$SETTINGS")"
}
screen=$(screen_size)

# --- One run's choices, and the next run begins with them --------------------
start_game_ready
focus_game
press m minus minus
# F11 moves the middle of the window, where the frame counting puts the
# pointer back: the new size is the state to wait for.
xdotool key F11
wait_for_window_size "$screen"
quit_game
[[ -s "$E2E_ERR" ]] && fail "standard error in a plain run: $(cat "$E2E_ERR")"
expect_kept sound off
expect_kept volume 80
expect_kept full_screen on
expect_kept window_width 1024
expect_kept window_height 768
grep -q '^# ' "$SETTINGS" || fail "a new settings file says nothing about itself: $(cat "$SETTINGS")"

# The notice of a volume key stands for a second and a half of the clock, so
# whether a screenshot catches it depends on the machine's speed; the file
# tells what the run began with instead: one more - leaves 70, so the run
# began at 80, and M leaves the sound on, so it began muted.
start_game
wait_for_output '^27$'
wait_for_window_size "$screen"
focus_game
press minus m
xdotool key F11
wait_for_window_size 1024x768
quit_game
expect_kept volume 70
expect_kept sound on
expect_kept full_screen off
[[ -s "$E2E_ERR" ]] && fail "standard error in a plain run: $(cat "$E2E_ERR")"

# --- A file that is no settings file -----------------------------------------
printf 'volume = 20\n\001\002 not ours\n' >"$SETTINGS"
cp "$SETTINGS" "$E2E_WORK/corrupt.conf"
start_game_ready
focus_game
press space
wait_for_motion "" $((1024 * 768 / 10)) 10 60 "with a corrupt settings file"
[[ "$(window_size)" == 1024x768 ]] || fail "the defaults' window is $(window_size)"
[[ "$(wc -l <"$E2E_ERR")" == 1 ]] || fail "expected one line on standard error: $(cat "$E2E_ERR")"
aside=$(ls "$SETTINGS".bad-* 2>/dev/null | head -1)
[[ -n "$aside" ]] || fail "the corrupt file was not kept aside: $(ls -a "$(dirname "$SETTINGS")")"
grep -qxF "Settings: $SETTINGS: it is no settings file: line 2 is not key = value; moved aside to $aside; the game starts with the defaults" \
    "$E2E_ERR" || fail "the line does not name the file and what was wrong: $(cat "$E2E_ERR")"
cmp -s "$aside" "$E2E_WORK/corrupt.conf" || fail "the file kept aside is not the corrupt file"
[[ -e "$SETTINGS" ]] && fail "the corrupt file is still in place"
quit_game

# --- The command line wins for its run and is not written back ---------------
printf 'sound = on\nfull_screen = on\nwindow_width = 1200\nwindow_height = 900\n' >"$SETTINGS"
start_game 800 600 0
wait_for_output '^27$'
[[ "$(window_size)" == 800x600 ]] || fail "the arguments asked for 800x600, the window is $(window_size)"
focus_game
press m
quit_game
expect_kept sound off
expect_kept full_screen on
expect_kept window_width 1200
expect_kept window_height 900

# --- F12 follows the desktop's own pictures folder ---------------------------
rm -f "$SETTINGS"
mkdir -p "$XDG_CONFIG_HOME"
printf '# written by the desktop\nXDG_PICTURES_DIR="$HOME/Bilder"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
start_game_ready
focus_game
press F12
wait_for_output '^Screenshot saved to '
saved=$(sed -n 's/^Screenshot saved to //p' "$E2E_OUT" | head -1)
[[ "$saved" == "$HOME"/Bilder/Marrowgate/Marrowgate_*.png ]] || fail "the shot went to $saved"
wait_until test -s "$saved"
[[ -e "$HOME/Pictures" ]] && fail "a Pictures folder was made beside the desktop's own"
quit_game

# --- A config folder that cannot be made -------------------------------------
touch "$E2E_WORK/not_a_folder"
export XDG_CONFIG_HOME=$E2E_WORK/not_a_folder
start_game_ready
focus_game
press m
wait_frames 15
press m minus
wait_frames 15
press space
wait_for_motion "" $((1024 * 768 / 10)) 10 60 "with a config folder that cannot be made"
quit_game
[[ "$(wc -l <"$E2E_ERR")" == 1 ]] || fail "expected one line on standard error: $(cat "$E2E_ERR")"
grep -qxF "Settings: cannot keep the settings in $E2E_WORK/not_a_folder/marrowgate/settings.conf: cannot create $E2E_WORK/not_a_folder/marrowgate: Not a directory; the game plays on without keeping them" \
    "$E2E_ERR" || fail "the line does not name the folder and the reason: $(cat "$E2E_ERR")"
echo "settings: kept over a restart, corrupt file kept aside, arguments not written back, user-dirs.dirs pictures folder, unwritable config folder passed"
