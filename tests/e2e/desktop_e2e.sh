#!/usr/bin/env bash
# The game as a desktop program: its icon on the window, F11 and Alt+Enter to
# full screen on the monitor and back to the window's last size and place, a
# pause when another window takes the focus, and F12 screenshots in the
# pictures folder, matching what the X server shows, also when that folder
# cannot be written.
source "$(dirname "$0")/lib.sh" "$1"

# The player's home and pictures folder are this scenario's own.
export HOME=$E2E_WORK/home XDG_CONFIG_HOME=$E2E_WORK/home/.config XDG_DATA_HOME=$E2E_WORK/home/.local/share
export XDG_CACHE_HOME=$E2E_WORK/home/.cache
unset XDG_PICTURES_DIR
mkdir -p "$HOME"
start_x

window_place() {
    xwininfo -id "$GAME_WINDOW" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x "," y}'
}
# A running game moves nearly all of the floor within a few frames (see
# start_e2e.sh). The floor left of the cat is judged: the basketballs and the
# cap spin in a pause too, but none stands there this early in the run. The
# view still turns with the pointer in a pause, so the one-pixel nudges that
# count the frames shift a few of its far pixels.
whole_window=1024x768+0+0
floor_region=400x200+0+520
still_limit=$((400 * 200 / 10))
moving_floor=$((1024 * 768 / 10))
judged_frames=10
STILL_CHANGE=0
expect_still() {
    local a b
    a=$(shot still1 "$floor_region")
    wait_frames "$judged_frames"
    b=$(shot still2 "$floor_region")
    STILL_CHANGE=$(pixel_difference "$a" "$b")
    (( STILL_CHANGE < still_limit )) || fail "$1 ($STILL_CHANGE pixels changed in $judged_frames frames)"
}
expect_motion() {
    wait_for_motion "$whole_window" "$moving_floor" "$judged_frames" 60 "$1"
}

# --- The icon: the painted pictures, read back from the window as the window
# manager gets them (_NET_WM_ICON: width, height, then ARGB pixels, top row first).
start_game_ready
icon_numbers=$(xprop -id "$GAME_WINDOW" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ' | tr ',' '\n')
[[ -n "$icon_numbers" ]] || fail "the window has no _NET_WM_ICON"
sizes=$(awk 'BEGIN {i = 0} {v[i++] = $1} END {p = 0; while (p < i) {printf "%dx%d ", v[p], v[p+1]; p += 2 + v[p] * v[p+1]}}' <<<"$icon_numbers")
[[ "$sizes" == "16x16 32x32 48x48 64x64 128x128 " ]] || fail "the window's icon sizes are $sizes"
# The 16-pixel picture, pixel by pixel, against the file the package installs.
expected=$(convert "$E2E_RUNTIME/Icons/hicolor/16x16/apps/marrowgate.png" -depth 8 rgba:- | od -An -v -tu1 -w4 |
    awk '{printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3}')
actual=$(sed -n '3,258p' <<<"$icon_numbers")
[[ "$actual" == "$expected" ]] || fail "the window's 16x16 icon is not the painted one"

# --- F12: the frame, texts included, as the X server shows it.
focus_game
press F1
wait_for_screen_texts "$REGION_HELP" 20 'F3-WireFrame:off'
before=$(shot x_server)
press F12
wait_for_output '^Screenshot saved to '
saved=$(grep -m1 '^Screenshot saved to ' "$E2E_OUT" | sed 's/^Screenshot saved to //')
[[ "$saved" == "$HOME"/Pictures/Marrowgate/Marrowgate_????-??-??_??-??-??.png ]] || fail "the shot went to $saved"
wait_for_screen_texts 440x40+584+718 20 "Screenshot:"
after=$(shot x_server_after)
wait_for_output_count '^Screenshot saved to ' 1
# The writer runs at the lowest priority: on a busy machine it may take a while.
wait_until identify "$saved" >/dev/null 2>&1
[[ "$(identify -format '%wx%h' "$saved")" == 1024x768 ]] || fail "the shot is $(identify -format '%wx%h' "$saved")"
# The picture test's tolerance: at most 0.5% of the pixels further off than 8
# in a channel. Only the spinning balls and cap move between the shots; the
# notice of the shot stands in the X server's later picture only.
convert "$saved" -crop 1024x718+0+0 +repage "$E2E_WORK/saved.ppm"
best=""
for reference in "$before" "$after"; do
    convert "$reference" -crop 1024x718+0+0 +repage "$E2E_WORK/reference.ppm"
    off=$(compare -metric AE -fuzz 3.2% "$E2E_WORK/saved.ppm" "$E2E_WORK/reference.ppm" null: 2>&1 || true)
    [[ -z "$best" ]] || (( off < best )) && best=$off
done
(( best <= 1024 * 718 / 200 )) || fail "the shot differs from the X server's picture in $best pixels"
echo "F12: the shot differs from the X server's picture in $best of $((1024 * 718)) pixels"
focus_game
press F1

# --- Focus: another window takes it, and the running game pauses. Crashes
# cost no life from here on (C), so the run lasts through all that follows.
focus_game
press space c
expect_motion "after SPACE"
xmessage -title marrowgate-e2e-other -geometry 300x60+700+900 "another window" 2>/dev/null &
OTHER_PID=$!
# xmessage does not say its process id on its window; its title is unique here.
other=$(timeout "$E2E_PATIENCE" xdotool search --sync --name '^marrowgate-e2e-other$' 2>/dev/null | head -1) || true
[[ -n "$other" ]] || fail "the second window did not appear"
timeout "$E2E_PATIENCE" xdotool windowfocus --sync "$other"
# Frames can be counted only while the game holds the pointer, so the other
# window keeps the focus until the floor has stood still for two seconds, as a
# player would be away for a while; a game that never pauses fails here at the
# hang guard. The verdict comes once the focus is back: nothing but the lost
# focus can have paused the game, and the focus coming back must not let it go on.
deadline=$((SECONDS + E2E_PATIENCE))
while true; do
    a=$(shot away1 "$floor_region")
    sleep 2
    b=$(shot away2 "$floor_region")
    (( $(pixel_difference "$a" "$b") < still_limit )) && break
    (( SECONDS < deadline )) || fail "the game runs on without the focus"
done
kill "$OTHER_PID"; wait "$OTHER_PID" 2>/dev/null || true
# The pointer comes back where the game takes it over, so that taking it back
# turns the view by nothing.
xdotool mousemove $(window_centre)
focus_game
expect_still "the game did not pause when it lost the focus, or went on when it came back"
echo "focus pause: $STILL_CHANGE of $((400 * 200)) floor pixels changed in $judged_frames frames after the focus came back"
press p
expect_motion "after P ended the focus pause"
# --- F11 and Alt+Enter: full screen at the monitor's size, and back.
screen=$(screen_size)
# Away from the corner, to see that the window comes back to its place. The
# shots read the screen's top-left corner, so they wait for the way back.
xdotool windowmove --sync "$GAME_WINDOW" 50 40
window_place_before=$(window_place)
[[ "$window_place_before" == 50,40 ]] || fail "the window did not move to 50,40 but to $window_place_before"
for keys in F11 alt+Return; do
    focus_game
    xdotool key "$keys"
    wait_for_window_size "$screen"
    [[ "$(screen_size)" == "$screen" ]] || fail "$keys changed the screen's mode to $(screen_size)"
    # The picture fills the whole screen: the HUD stands in the bottom-left corner.
    wait_for_screen_texts "400x70+0+$(( ${screen#*x} - 70 ))" 20 'Leben:' 'Basketballs:'
    focus_game
    xdotool key "$keys"
    wait_for_window_size 1024x768
    [[ "$(window_place)" == "$window_place_before" ]] || fail "$keys came back at $(window_place), not $window_place_before"
done
xdotool windowmove --sync "$GAME_WINDOW" 0 0
wait_for_screen_texts "$REGION_HUD" 20 'Leben:' 'Basketballs:'
expect_motion "after full screen and back"
grep -q 'ERROR: OPENGL Error' "$E2E_OUT" && fail "an OpenGL error was reported"

quit_game

# --- A game started in full screen becomes a window of the command-line size.
start_game 800 600 1
wait_for_output '^27$'
wait_for_window_size "$screen"
focus_game
press F11
wait_for_window_size 800x600
quit_game

# --- A pictures folder that cannot be written: one line on standard error,
# and the game goes on.
touch "$E2E_WORK/not_a_folder"
export XDG_PICTURES_DIR=$E2E_WORK/not_a_folder
start_game_ready
focus_game
press space
press F12
wait_until grep -q 'Screenshot' "$E2E_ERR"
[[ "$(grep -c 'Screenshot' "$E2E_ERR")" == 1 ]] || fail "expected one line on standard error, got: $(cat "$E2E_ERR")"
grep -qx "Screenshot not saved: cannot write to $E2E_WORK/not_a_folder/Marrowgate: Not a directory" "$E2E_ERR" \
    || fail "the line does not name the folder and the reason: $(cat "$E2E_ERR")"
grep -q 'Screenshot saved' "$E2E_OUT" && fail "a shot was reported saved"
expect_motion "after the failed shot"
quit_game
echo "desktop: icon, screenshot, full screen and back, focus pause, unwritable pictures folder passed"
