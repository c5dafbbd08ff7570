#!/usr/bin/env bash
# Holding SPACE makes the cat climb above the tunnel's height limit, which
# costs lives like a crash until the game is over; R builds a new game with
# the title screen back; ESC ends the program with status 0.
source "$(dirname "$0")/lib.sh" "$1"
start_x
start_game_ready
focus_game
press space
xdotool keydown space
wait_for_screen_texts "$REGION_END" 120 GAMEOVER "PRESS'R'FORARETRY" 'gesammelteBasketballs:' \
    'verbleibendeLeben:' 'Highscore:'
xdotool keyup space
# All lives were lost, so the lives line counts none of them.
grep -qE 'verbleibendeLeben:[0O]\*100=[0O]Punkte' <<<"$SCREEN_TEXT" \
    || fail "the lives line does not show 0 lives: $SCREEN_TEXT"

press r
wait_for_output_count '^27$' 2 60
start_over=$(count_output '^load model \.\./Models/cat_\.obj$')
[[ "$start_over" == 2 ]] || fail "the cat was loaded $start_over times, expected twice"
wait_for_screen_texts "$REGION_TITLE" 30 MARROWGATE PRESSSPACETOSTARTTHEGAME
wait_for_screen_texts "$REGION_HUD" 20 'Leben:3' 'Basketballs:0/12'
read_screen "$REGION_END"
grep -q 'GAMEOVER' <<<"$SCREEN_TEXT" && fail "GAME OVER stays after R"

grep -q 'ERROR: OPENGL Error' "$E2E_OUT" && fail "an OpenGL error was reported"
quit_game
echo "game over: lives lost by climbing, retry with R and ESC passed"
