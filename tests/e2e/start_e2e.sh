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

# Before the start only the spinning cap and basketballs move; once the cat
# runs, the whole tunnel slides past. A still picture differs in well under
# 1% of its pixels between two shots, a running one in far more than 10%.
pixels=$((1024 * 768))
still_limit=$((pixels / 100))
moving_floor=$((pixels / 10))

expect_moving() {
    local a b difference
    a=$(shot moving1); sleep 0.5; b=$(shot moving2)
    difference=$(pixel_difference "$a" "$b")
    (( difference > moving_floor )) || fail "the picture does not move ($difference pixels differ) $*"
}

expect_still() {
    local a b c first second
    a=$(shot still1); sleep 0.5; b=$(shot still2); sleep 0.5; c=$(shot still3)
    first=$(pixel_difference "$a" "$b")
    second=$(pixel_difference "$b" "$c")
    (( first < still_limit && second < still_limit )) \
        || fail "the picture moves while paused ($first and $second pixels differ)"
}

focus_game
press space
sleep 1
expect_moving "after SPACE"
read_screen "$REGION_TITLE"
grep -q 'PRESSSPACE' <<<"$SCREEN_TEXT" && fail "the title stays after SPACE"
wait_for_screen_texts "$REGION_HUD" 20 'Leben:' 'Basketballs:'

press p
expect_still
press p
sleep 0.5
expect_moving "after the second P"

quit_game
echo "start: title, start, pause and go on passed"
