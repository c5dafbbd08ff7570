#!/usr/bin/env bash
# Resizing the window prints "Window resize" and the game runs on: it can
# still be started, its picture moves, and ESC ends it with status 0.
source "$(dirname "$0")/lib.sh" "$1"
start_x
start_game_ready

xdotool windowsize "$GAME_WINDOW" 800 600
wait_for_output '^Window resize$' 20
[[ "$(window_size)" == 800x600 ]] || fail "window is $(window_size) after the resize"

focus_game
press space
sleep 1
first=$(shot resized1); sleep 0.5; second=$(shot resized2)
changed=$(pixel_difference "$first" "$second")
(( changed > 800 * 600 / 10 )) || fail "the game stands still after the resize ($changed pixels changed)"

xdotool windowsize "$GAME_WINDOW" 1024 768
wait_for_output_count '^Window resize$' 2 20
sleep 1
assert_alive "after resizing back"
grep -q 'ERROR: OPENGL Error' "$E2E_OUT" && fail "an OpenGL error was reported"
quit_game
echo "resize: message, running game and ESC passed"
