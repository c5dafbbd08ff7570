#!/usr/bin/env bash
# A game won from outside, then its replay from the title screen's table:
# R, TAB, ENTER, and the replay plays with no input to the same won screen
# and the same score, and enters nothing into the table.
# Two whole courses at the game's own pace: a busy machine takes long, so the
# scenario's guard against a hang is longer than the others' (ctest's too).
E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-3400}
source "$(dirname "$0")/lib.sh" "$1"
TABLE=$XDG_DATA_HOME/marrowgate/scores.txt
REPLAYS=$XDG_DATA_HOME/marrowgate/replays
# The corner label of a replay, top right of a 1024x768 window, and the table
# of the best runs, which stands higher than the title texts.
REGION_LABEL=420x70+600+0
REGION_TABLE=824x420+150+140

# OCR reads a 0 as O now and then.
digits() {
    tr 'O' '0' <<<"$1"
}

# The score on the won screen now being read.
won_score() {
    digits "$SCREEN_TEXT" | sed -nE 's/.*Highscore:(-?[0-9]+)Punkte.*/\1/p'
}

# With collisions off no life is lost; holding SPACE for a while now and then
# climbs over whatever stops the cat. The first climb waits until the gate is
# passed: a cat at the vault under the gate can land on top of the gate's sign
# and stay there for good. The game has ended once its run is in the table,
# which costs nothing to look at; the course takes about 1600 frames this way.
# On a busy machine the frames between two of the scenario's reads add up to
# longer holds than asked for, which the course takes as well.
win_a_game() {
    focus_game
    press c space
    wait_frames 200
    local round
    for round in $(seq 100); do
        xdotool keydown space
        wait_frames 24
        xdotool keyup space
        wait_frames 36
        [[ -s "$TABLE" ]] && return 0
    done
    fail "the game did not end in 100 rounds of 60 frames"
}

# Reads the end screen every 200 frames until the replay reaches it: reading
# the screen all the time would take the machine from the game.
wait_for_replay_end() {
    local round
    for round in $(seq 30); do
        wait_frames 200
        read_screen "$REGION_END"
        grep -q 'YOUDIDITWOW' <<<"$SCREEN_TEXT" && return 0
        grep -q 'GAMEOVER' <<<"$SCREEN_TEXT" && fail "the replay of a won game was lost: $SCREEN_TEXT"
    done
    fail "the replay did not reach the end screen in 30 rounds of 200 frames: $SCREEN_TEXT"
}

start_x
start_game_ready
win_a_game
wait_for_screen_texts "$REGION_END" 30 YOUDIDITWOW 'Highscore:'
played=$(won_score)
[[ -n "$played" ]] || fail "no score on the won screen: $SCREEN_TEXT"
[[ -f "$TABLE" ]] || fail "no table at $TABLE after the game"
replay=$(sed -n 2p "$TABLE" | cut -d' ' -f7)
[[ "$replay" == *.replay && -f "$REPLAYS/$replay" ]] || fail "the won run kept no replay: $(cat "$TABLE")"
table_before=$(cat "$TABLE")

press r
wait_for_screen_texts "$REGION_TITLE" 60 MARROWGATE PRESSSPACETOSTARTTHEGAME
press Tab
wait_for_screen_texts "$REGION_TABLE" 60 THEBESTRUNS "${played}" won
press Return
wait_for_screen_texts "$REGION_LABEL" 60 REPLAY
# No key while it plays; the pointer's nudges that count frames are motion
# the replay does not read: it plays the run's own.
wait_for_replay_end
wait_for_screen_texts "$REGION_END" 30 YOUDIDITWOW 'Highscore:'
replayed=$(won_score)
[[ "$replayed" == "$played" ]] || fail "the replay ended with $replayed points, the game with $played: $SCREEN_TEXT"
[[ "$(cat "$TABLE")" == "$table_before" ]] || fail "the replay changed the table: $(cat "$TABLE")"
grep -q '^Replay:' "$E2E_ERR" && fail "the replay reported: $(grep '^Replay:' "$E2E_ERR")"

press r
wait_for_screen_texts "$REGION_TABLE" 60 THEBESTRUNS
quit_game
echo "replay: the game won with $played points played back to the same won screen and score"
