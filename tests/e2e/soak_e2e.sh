#!/usr/bin/env bash
# A bounded soak: random keys, clicks and mouse motion, with a forced game
# over and a restart by R every round. It must end without a crash, without
# an OpenGL error, and without resident memory that grows from restart to
# restart: a restart frees the old game.
# SOAK_SECONDS sets the length (default 150), SOAK_SEED the random sequence.
source "$(dirname "$0")/lib.sh" "$1"
soak_seconds=${SOAK_SECONDS:-150}
seed=${SOAK_SEED:-2024}
RANDOM=$seed
memory_slack_kb=$((5 * 1024))

start_x
start_game_ready
focus_game

# What the script has done to the game, so that a round can bring it into a
# state where holding SPACE surely ends the game, with every display option
# back at its start value. A restart resets the game but neither the pause
# nor the display options.
paused=0 collisions=1 started=0
help=0 wireframe=0 blend=0 sampling=0 mipmap=0 culling=0
restarts_seen=1
note_restarts() {
    local now
    now=$(count_output '^27$')
    if (( now > restarts_seen )); then
        restarts_seen=$now
        collisions=1 started=0
    fi
}

# Each tap is taken in a frame of its own (see press), so the state kept here
# follows the game's at any frame rate.
tap() {
    press "$1"
    case $1 in
        p) paused=$((1 - paused)) ;;
        c) collisions=$((1 - collisions)) ;;
        space) started=1 ;;
        F1) help=$((1 - help)) ;;
        F3) wireframe=$((1 - wireframe)) ;;
        F4) sampling=$((1 - sampling)) ;;
        F5) mipmap=$(((mipmap + 1) % 3)) ;;
        F8) culling=$((1 - culling)) ;;
        F9) blend=$((1 - blend)) ;;
    esac
}

keys=(space p c r F1 F3 F4 F5 F8 F9)
last_key=""
random_event() {
    local choice=$((RANDOM % 16)) key
    if (( choice < 10 )); then
        key=${keys[choice]}
        # No key twice in a row, so that a seed keeps the sequence it always gave.
        [[ "$key" == "$last_key" ]] && key=F1
        [[ "$key" == "$last_key" ]] && key=F4
        last_key=$key
        tap "$key"
    elif (( choice < 12 )); then
        xdotool click 1
        wait_frames 1
    elif (( choice < 13 )); then
        xdotool mousedown 1
        sleep 0.$((RANDOM % 9 + 1))
        xdotool mouseup 1
        wait_frames 1
    else
        # Moves stay below half the window per frame, which GLFW would clamp,
        # and each has a frame of its own.
        xdotool mousemove_relative -- $((RANDOM % 401 - 200)) $((RANDOM % 201 - 100))
        wait_frames 1
    fi
    note_restarts
}

# Holding SPACE climbs above the height limit until the lives are gone (or,
# rarely, the cat has run off the end of the course); then R starts over.
end_and_restart() {
    (( paused )) && tap p
    (( help )) && tap F1
    (( wireframe )) && tap F3
    (( blend )) && tap F9
    (( sampling )) && tap F4
    while (( mipmap )); do tap F5; done
    (( culling )) && tap F8
    (( collisions )) || tap c
    (( started )) || tap space
    xdotool keydown space
    wait_for_screen_texts "$REGION_END" 120 "FORARETRY"
    xdotool keyup space
    wait_frames 1
    tap r
    wait_for_output_count '^27$' $((restarts_seen + 1)) 60
    note_restarts
    wait_for_screen_texts "$REGION_TITLE" 30 PRESSSPACETOSTARTTHEGAME
    wait_frames 10
}

# The driver compiles a shader variant for every sampling and blend state it
# meets and keeps it for good. Meeting all of them once before the first
# restart keeps that one-off growth out of the memory comparison.
visit_every_drawing_state() {
    local blend sampling mipmap
    tap F1
    for blend in 1 2; do
        for sampling in 1 2; do
            for mipmap in 1 2 3; do
                tap F5
            done
            tap F4
        done
        tap F9
    done
    tap F1
}
visit_every_drawing_state

rss_figures=()
deadline=$((SECONDS + soak_seconds))
round=0
while (( SECONDS < deadline || round < 2 )); do
    round=$((round + 1))
    phase_end=$((SECONDS + 15))
    while (( SECONDS < phase_end )); do
        random_event
        assert_alive "soak round $round, seed $seed"
    done
    end_and_restart
    rss=$(resident_kb)
    [[ "$rss" =~ ^[0-9]+$ ]] || fail "no resident memory figure after round $round"
    rss_figures+=("$rss")
done

# The figure after a restart swings by several MB from round to round (the
# driver's and the allocator's own pools), but it always comes back down: a
# leak shows as a floor that rises. So the lowest figure of the later rounds
# is held against the lowest of the earlier ones.
lowest_of() { printf '%s\n' "$@" | sort -n | head -1; }
half=$((${#rss_figures[@]} / 2))
earlier_floor=$(lowest_of "${rss_figures[@]:0:half}")
later_floor=$(lowest_of "${rss_figures[@]:half}")

echo "soak: ${soak_seconds}s, seed $seed, $round rounds, $((restarts_seen - 1)) restarts"
echo "soak: VmRSS after each round's restart (kB): ${rss_figures[*]}"
echo "soak: lowest of the earlier rounds $earlier_floor kB, of the later ones $later_floor kB, growth $((later_floor - earlier_floor)) kB"
grep -q 'ERROR: OPENGL Error' "$E2E_OUT" && fail "an OpenGL error was reported: $(grep -m1 'ERROR: OPENGL Error' "$E2E_OUT")"
growth=$((later_floor - earlier_floor))
if [[ -n "${MARROWGATE_SANITIZE:-}" ]]; then
    echo "soak: memory not compared: the sanitizer holds freed blocks in quarantine"
    growth=0
fi
(( growth <= memory_slack_kb )) \
    || fail "resident memory grew by $growth kB from the earlier restarts to the later ones"
quit_game
echo "soak: passed"
