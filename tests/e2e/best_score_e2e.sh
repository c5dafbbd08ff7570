#!/usr/bin/env bash
# Two games in a row with a fresh data folder: the first end screen names no
# earlier best and keeps its run on disk; the second names the first game's
# score as the best so far.
source "$(dirname "$0")/lib.sh" "$1"
# The lines below the score lines of the end screen, in a 1024x768 window.
REGION_RECORDS=600x75+320+515
TABLE=$XDG_DATA_HOME/marrowgate/scores.txt

# Loses a game by holding SPACE: the cat climbs above the height limit until
# every life is gone. Leaves the end screen's reading in SCREEN_TEXT.
lose_a_game() {
    focus_game
    press space
    xdotool keydown space
    wait_for_screen_texts "$REGION_END" 120 GAMEOVER 'Highscore:'
    xdotool keyup space
}

# The runs kept in the table, one score per line.
kept_scores() {
    tail -n +2 "$TABLE" | cut -d' ' -f1
}

# OCR reads a 0 as O now and then.
digits() {
    tr 'O' '0' <<<"$1"
}

start_x
[[ -e "$TABLE" ]] && fail "the fresh data folder already holds a table"
start_game_ready
lose_a_game
wait_for_screen_texts "$REGION_RECORDS" 20 'NeuerRekord!!'
grep -q 'Bisheriger' <<<"$SCREEN_TEXT" && fail "a fresh data folder showed a best line: $SCREEN_TEXT"
[[ -f "$TABLE" ]] || fail "no table at $TABLE after the first game"
head -1 "$TABLE" | grep -qx 'marrowgate scores 2' || fail "the table has no version line: $(head -1 "$TABLE")"
[[ $(kept_scores | wc -l) == 1 ]] || fail "the first game was kept $(kept_scores | wc -l) times: $(cat "$TABLE")"
first_score=$(kept_scores)

press r
wait_for_screen_texts "$REGION_TITLE" 60 MARROWGATE PRESSSPACETOSTARTTHEGAME
lose_a_game
second_score=$(digits "$SCREEN_TEXT" | sed -nE 's/.*Highscore:(-?[0-9]+)Punkte.*/\1/p')
wait_for_screen_texts "$REGION_RECORDS" 20 'BisherigerRekord:'
read_text=$(digits "$SCREEN_TEXT")
grep -qF "BisherigerRekord:${first_score}Punkte" <<<"$read_text" \
    || fail "the second end screen does not name the first game's $first_score as the best: $SCREEN_TEXT"
if [[ -n "$second_score" ]] && (( second_score <= first_score )); then
    grep -q 'NeuerRekord' <<<"$read_text" && fail "$second_score is no new best over $first_score: $SCREEN_TEXT"
fi
[[ $(kept_scores | wc -l) == 2 ]] || fail "the table holds $(kept_scores | wc -l) runs after two games: $(cat "$TABLE")"
grep -q '^Scores:' "$E2E_ERR" && fail "the table reported a problem: $(grep '^Scores:' "$E2E_ERR")"

quit_game
echo "best score: the first game ($first_score) kept and named as the best at the end of the second"
