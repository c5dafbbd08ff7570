#!/usr/bin/env bash
# Resizing the window prints "Window resize", and the picture and the texts
# fill the new size: after growing and after shrinking, the title screen is the
# one a window opened at that size shows, and the help block at the top can be
# read. The game then runs on: it can still be started, its picture moves, and
# ESC ends it with status 0.
source "$(dirname "$0")/lib.sh" "$1"
start_x

SIZES=(1200x800 800x600)

# The title texts of a window of the given size (width x height + left + top):
# they stand 300 pixels left of the middle, from 100 above it to 150 below.
title_region() {
    local width=${1%x*} height=${1#*x}
    local left=$((width / 2 - 312))
    echo "$((width - left))x320+${left}+$((height / 2 - 149))"
}

# Screenshots of the title screen of a game opened at each size.
for size in "${SIZES[@]}"; do
    start_game "${size%x*}" "${size#*x}" 0
    wait_for_output '^27$'
    wait_for_screen_texts "$(title_region "$size")" 30 PRESSSPACETOSTARTTHEGAME
    cp "$(shot opened)" "$E2E_WORK/opened_$size.ppm"
    quit_game
done

start_game_ready
resize_to() {
    local size=$1 count=$2
    xdotool windowsize "$GAME_WINDOW" "${size%x*}" "${size#*x}"
    wait_for_output_count '^Window resize$' "$count" 20
    [[ "$(window_size)" == "$size" ]] || fail "window is $(window_size) after resizing to $size"
}

count=0
for size in "${SIZES[@]}"; do
    count=$((count + 1))
    resize_to "$size" "$count"
    wait_for_screen_texts "$(title_region "$size")" 30 MARROWGATE PRESSSPACETOSTARTTHEGAME
    # Only the spinning basketballs and cap may differ from the opened window.
    pixels=$(( ${size%x*} * ${size#*x} ))
    changed=$(pixel_difference "$E2E_WORK/opened_$size.ppm" "$(shot resized)")
    (( changed < pixels / 50 )) || fail "at $size the picture differs from a window opened at that size in $changed of $pixels pixels"
    focus_game
    press F1
    wait_for_screen_texts "$REGION_HELP" 20 'F3-WireFrame:off' 'F9-Transparency:off' 'C-Collissiondetection:on' 'Fps:'
    press F1
done

focus_game
press space
wait_for_motion "" $((800 * 600 / 10)) 10 60 "after the resize"

resize_to 1024x768 $((count + 1))
focus_game
wait_frames 2
assert_alive "after resizing back"
grep -q 'ERROR: OPENGL Error' "$E2E_OUT" && fail "an OpenGL error was reported"
quit_game
echo "resize: picture and texts at every size, running game and ESC passed"
