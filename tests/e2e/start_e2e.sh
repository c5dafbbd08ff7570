#!/usr/bin/env bash
# A player's first minute: the title screen over the tunnel, SPACE starts the
# run, P freezes the picture and P again lets it go on.
source "$(dirname "$0")/lib.sh" "$1"
start_x
start_game
wait_for_output '^27$'

grep -q '^load model \.\./Models/cat_\.obj$' "$E2E_OUT" || fail "no load line for the cat"
grep -q '^load model \.\./Models/cap_middle\.obj$' "$E2E_OUT" || fail "no load line for the cap"
(( $(count_output '^load model \.\./Models/') > 27 )) || fail "fewer load lines than sections"
[[ $(count_output '^27$') == 1 ]] || fail "the section count was printed more than once"

wait_for_screen_texts "$REGION_TITLE" 30 MARROWGATE PRESSSPACETOSTARTTHEGAME USEONLYTHEMOUSEFORNAVIGATION \
    'F1-HELP,ESC-ESCAPE' 'SammlealleBasketbaellefuermehrPunkte!!'
wait_for_screen_texts "$REGION_HUD" 20 'Leben:3' 'Basketballs:0/12'

# The floor before the cat moves only while the game runs: the basketballs
# and the cat's cap spin even in a pause, so the pause is judged from the
# floor alone, and P comes before the first basketball rolls into view. A
# running game moves most of the floor within a few frames, a paused one none.
floor_region=600x150+212+560
floor_pixels=$((600 * 150))
still_limit=$((floor_pixels / 100))
moving_floor=$((floor_pixels / 10))
judged_frames=10

expect_still() {
    local a b difference
    a=$(shot still1 "$floor_region")
    wait_frames "$judged_frames"
    b=$(shot still2 "$floor_region")
    difference=$(pixel_difference "$a" "$b")
    (( difference < still_limit )) || fail "the floor moves while paused ($difference pixels differ)"
}

focus_game
press space
wait_for_motion "$floor_region" "$moving_floor" "$judged_frames" 60 "after SPACE"
press p
expect_still
read_screen "$REGION_TITLE"
grep -q 'PRESSSPACE' <<<"$SCREEN_TEXT" && fail "the title stays after SPACE"
wait_for_screen_texts "$REGION_HUD" 20 'Leben:' 'Basketballs:'
expect_still
press p
wait_for_motion "$floor_region" "$moving_floor" "$judged_frames" 60 "after the second P"

quit_game
echo "start: title, start, pause and go on passed"
