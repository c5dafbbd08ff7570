#!/usr/bin/env bash
# Shared steps of the end-to-end scenarios: a private X server, the real game
# started from its runtime tree, real X input, screenshots read back by OCR,
# and clean-up that leaves no process behind, also when a scenario fails or is
# stopped. Source it with the runtime folder as $1.
set -euo pipefail

E2E_RUNTIME=$(cd "$1" && pwd)
E2E_WORK=$(mktemp -d /tmp/marrowgate-e2e.XXXXXX)
E2E_OUT=$E2E_WORK/game.out
E2E_ERR=$E2E_WORK/game.err
XVFB_PID=""
GAME_PID=""
GAME_WINDOW=""
GAME_RUNTIME=$E2E_RUNTIME
STDIN_FD=""
# Libraries preloaded into the game alone (never into the tools driving it):
# the sanitizer run keeps the GL driver loaded to the end this way, see
# scripts/sanitize.sh.
GAME_PRELOAD=${MARROWGATE_GAME_PRELOAD:-}
export MESA_SHADER_CACHE_DISABLE=true
# A home of the scenario's own: the games it ends keep their scores and
# settings there, never in the real home folder.
export HOME=$E2E_WORK/home XDG_DATA_HOME=$E2E_WORK/home/.local/share XDG_CONFIG_HOME=$E2E_WORK/home/.config
mkdir -p "$XDG_DATA_HOME"
# One OCR thread: the game keeps both cores busy, and more threads only wait.
export OMP_THREAD_LIMIT=1
# The scenario, not the machine, picks OpenAL Soft's backend: "null" mixes
# into nothing, so neither a sound card nor its absence adds lines to the
# standard error that the scenarios read. record_sound switches to a file.
E2E_SOUND_CONF=$E2E_WORK/alsoft.conf
printf '[general]\ndrivers = null\n' >"$E2E_SOUND_CONF"
export ALSOFT_CONF=$E2E_SOUND_CONF

TERMINAL_GAME_PID=""

kill_game() {
    if [[ -n "$TERMINAL_GAME_PID" ]]; then
        kill -9 "$TERMINAL_GAME_PID" 2>/dev/null || true
    fi
    if [[ -n "$GAME_PID" ]] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill -9 "$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
    fi
    GAME_PID=""
    TERMINAL_GAME_PID=""
}

e2e_cleanup() {
    local status=$?
    stop_watchdog || true
    kill_game
    if [[ -n "$XVFB_PID" ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    if (( status != 0 )); then
        if [[ -f "$E2E_OUT" ]]; then
            echo "--- game output (last 40 lines) ---"
            tail -40 "$E2E_OUT"
        fi
        if [[ -s "$E2E_ERR" ]]; then
            echo "--- game error output (last 10 lines) ---"
            tail -10 "$E2E_ERR"
        fi
        if [[ -n "${E2E_KEEP_SHOTS:-}" ]]; then
            mkdir -p "$E2E_KEEP_SHOTS"
            cp "$E2E_WORK"/*.ppm "$E2E_KEEP_SHOTS"/ 2>/dev/null || true
        fi
    fi
    rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT
# A stopped scenario (Ctrl-C, a watchdog, a test driver) still runs the clean-up.
trap 'exit 143' TERM INT HUP

# Every scenario ends by itself within E2E_TIME_LIMIT seconds, before ctest's
# own timeout (1200 s) would kill it outright and leave its processes behind.
# Both only guard a hang: a scenario took up to 7 minutes with four of them
# and two busy processes on the 2-core machine, and one core is slower still.
WATCHDOG_PID=""
start_watchdog() {
    local limit=${E2E_TIME_LIMIT:-1140} scenario=$$
    (
        sleep "$limit" &
        echo $! >"$E2E_WORK/watchdog_sleep.pid"
        wait $! || exit 0
        echo "FAIL: scenario ran longer than ${limit}s" >&2
        kill -TERM "$scenario"
    ) &
    WATCHDOG_PID=$!
}
stop_watchdog() {
    [[ -n "$WATCHDOG_PID" ]] || return 0
    kill "$WATCHDOG_PID" 2>/dev/null || true
    [[ -s "$E2E_WORK/watchdog_sleep.pid" ]] && kill "$(cat "$E2E_WORK/watchdog_sleep.pid")" 2>/dev/null
    wait "$WATCHDOG_PID" 2>/dev/null || true
    WATCHDOG_PID=""
}
start_watchdog

# How long one wait may last before it counts as a hang: long enough for the
# game on one busy core, where the first frames after loading alone took more
# than half a minute. A scenario's own figure for a wait is raised to this;
# it never makes a wait shorter, since every wait ends as soon as its
# condition holds.
E2E_PATIENCE=${E2E_PATIENCE:-300}
patience() {
    local asked=${1:-0}
    echo $((asked > E2E_PATIENCE ? asked : E2E_PATIENCE))
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A private X server on a free display, so that scenarios never share focus.
start_x() {
    local fd_file=$E2E_WORK/display
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
    XVFB_PID=$!
    local deadline=$((SECONDS + E2E_PATIENCE))
    until [[ -s "$fd_file" ]] || (( SECONDS >= deadline )); do
        sleep 0.1
    done
    [[ -s "$fd_file" ]] || fail "Xvfb did not start"
    export DISPLAY=":$(head -1 "$fd_file")"
    until xdpyinfo >/dev/null 2>&1; do
        (( SECONDS < deadline )) || fail "X server $DISPLAY does not answer"
        sleep 0.1
    done
}

# The game's standard input is a pipe that stays open and never carries a
# byte, as a launcher or a script may hand it: a game that waited for a key
# there would hang, and the bounded waits below catch that. /dev/null would
# hide such a wait by answering every read at once with end of file.
open_silent_stdin() {
    [[ -n "$STDIN_FD" ]] && return 0
    mkfifo "$E2E_WORK/stdin"
    exec {STDIN_FD}<>"$E2E_WORK/stdin"
}

# Runs a command from the given folder as the game, standard output in
# $E2E_OUT and standard error in $E2E_ERR. A launcher that ends in exec keeps
# the process id, so GAME_PID stays the game's. Does not wait for a window.
launch_from() {
    local folder=$1
    shift
    open_silent_stdin
    (cd "$folder" && LD_PRELOAD=$GAME_PRELOAD exec "$@" \
        <"$E2E_WORK/stdin" >"$E2E_OUT" 2>"$E2E_ERR") &
    GAME_PID=$!
    GAME_WINDOW=""
}

# Starts the game from $GAME_RUNTIME with the given arguments.
launch_game() {
    launch_from "$GAME_RUNTIME/bin" ./marrowgate "$@"
}

# Starts the game on a terminal of its own (a pseudo-terminal from script(1)),
# as a player starting it from a console would. Whatever is written to
# $STDIN_FD reaches it as typed input; its output and error output both land
# in $E2E_OUT. GAME_PID is script's, TERMINAL_GAME_PID the game's own.
launch_game_on_terminal() {
    open_silent_stdin
    local pid_file=$E2E_WORK/terminal_game.pid
    rm -f "$pid_file"
    (cd "$GAME_RUNTIME/bin" && exec script -qfec \
        "echo \$\$ >'$pid_file'; LD_PRELOAD='$GAME_PRELOAD' exec ./marrowgate $*" /dev/null \
        <"$E2E_WORK/stdin" >"$E2E_OUT" 2>"$E2E_ERR") &
    GAME_PID=$!
    GAME_WINDOW=""
    local deadline=$((SECONDS + E2E_PATIENCE))
    until [[ -s "$pid_file" ]]; do
        (( SECONDS < deadline )) || fail "the game did not start on its terminal"
        sleep 0.1
    done
    TERMINAL_GAME_PID=$(cat "$pid_file")
}

# Waits until the game started on its terminal sits in a read of its
# standard input (system call 0 on descriptor 0), that is, until it waits for
# a key: a state to wait for, not a guess at how long the way there takes.
wait_for_terminal_read() {
    local deadline=$((SECONDS + E2E_PATIENCE)) call
    while true; do
        read -r -a call <"/proc/$TERMINAL_GAME_PID/syscall" 2>/dev/null || call=()
        [[ "${call[0]:-}" == 0 && "${call[1]:-}" == 0x0 ]] && return 0
        kill -0 "$TERMINAL_GAME_PID" 2>/dev/null || fail "the game ended instead of waiting for a key"
        (( SECONDS < deadline )) || fail "the game does not wait for a key on its terminal"
        sleep 0.1
    done
}

# Waits for the window of the game just launched.
wait_for_window() {
    GAME_WINDOW=$(timeout "$E2E_PATIENCE" xdotool search --sync --pid "$GAME_PID" 2>/dev/null | head -1) || true
    [[ -n "$GAME_WINDOW" ]] || fail "no game window appeared"
}

# Starts the game and waits for its window.
start_game() {
    launch_game "$@"
    wait_for_window
}

# Starts the game and waits until the course is built and the first frames
# are on screen.
start_game_ready() {
    start_game "$@"
    wait_for_output '^27$'
    wait_for_screen_texts "$REGION_TITLE" 30 PRESSSPACETOSTARTTHEGAME
}

# Waits until the game's output holds a line matching the pattern (grep -E).
wait_for_output() {
    local pattern=$1 deadline=$((SECONDS + $(patience "${2:-0}")))
    while (( SECONDS < deadline )); do
        grep -qE "$pattern" "$E2E_OUT" 2>/dev/null && return 0
        [[ -n "$GAME_PID" ]] && kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    grep -qE "$pattern" "$E2E_OUT" 2>/dev/null || fail "output never matched: $pattern"
}

# Number of output lines matching the pattern (grep -E).
count_output() {
    grep -cE "$1" "$E2E_OUT" 2>/dev/null || true
}

# Waits until the number of output lines matching the pattern reaches n.
wait_for_output_count() {
    local pattern=$1 count=$2 deadline=$((SECONDS + $(patience "${3:-0}")))
    while (( SECONDS < deadline )); do
        (( $(count_output "$pattern") >= count )) && return 0
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    (( $(count_output "$pattern") >= count )) || fail "output matched '$pattern' $(count_output "$pattern") times, expected $count"
}

# Waits for the game to end and leaves its exit status in GAME_STATUS.
GAME_STATUS=""
wait_for_exit() {
    local seconds
    seconds=$(patience "${1:-0}")
    local deadline=$((SECONDS + seconds))
    while (( SECONDS < deadline )); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end within ${seconds}s"
    GAME_STATUS=0
    wait "$GAME_PID" || GAME_STATUS=$?
    GAME_PID=""
}

# A signal ends a process with status 128 + signal number in the shell.
assert_no_signal() {
    (( GAME_STATUS <= 128 || GAME_STATUS == 255 )) || fail "the game was killed by signal $((GAME_STATUS - 128)) ($*)"
}

assert_alive() {
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game is no longer running ($*)"
}

# ESC ends the game with status 0.
quit_game() {
    focus_game
    xdotool key Escape
    wait_for_exit 30
    [[ "$GAME_STATUS" == 0 ]] || fail "exit status $GAME_STATUS after ESC"
}

window_size() {
    xwininfo -id "$GAME_WINDOW" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

screen_size() {
    xdpyinfo | awk '/dimensions:/ {print $2}'
}

wait_for_window_size() {
    local size=$1 deadline=$((SECONDS + E2E_PATIENCE))
    until [[ "$(window_size)" == "$size" ]]; do
        (( SECONDS < deadline )) || fail "the window is $(window_size), not $size"
        sleep 0.1
    done
}

# Waits, as long as a hang allows, until a command succeeds.
wait_until() {
    local deadline=$((SECONDS + E2E_PATIENCE))
    until "$@"; do
        (( SECONDS < deadline )) || fail "gave up waiting for: $*"
        sleep 0.1
    done
}

# Keys go through XTEST to the focused window, as a player's would. A window
# that was mapped or unmapped meanwhile may have taken the focus away.
focus_game() {
    timeout 60 xdotool windowfocus --sync "$GAME_WINDOW" 2>/dev/null || true
}

# The middle of the game window on the screen, as "x y".
window_centre() {
    xwininfo -id "$GAME_WINDOW" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x + int(w / 2), y + int(h / 2)}'
}

# The game holds the pointer captured: once it has moved, the event poll at
# the end of every frame puts it back in the middle of the window. Nudging it
# and waiting until it is back shows that the game has polled since, at any
# frame rate. The nudges go right and left in turn, so the steering they add
# cancels out. The window must have the focus; the time-out only guards a hang.
NUDGE=1
wait_for_poll() {
    local centre deadline=$((SECONDS + E2E_PATIENCE)) X Y SCREEN WINDOW
    centre=$(window_centre)
    xdotool mousemove_relative -- "$NUDGE" 0
    NUDGE=$((-NUDGE))
    while true; do
        eval "$(xdotool getmouselocation --shell)"
        [[ "$X $Y" == "$centre" ]] && return 0
        (( SECONDS < deadline )) || fail "the game ran no frame within ${E2E_PATIENCE}s (is its window focused?)"
        assert_alive "waiting for a frame"
        sleep 0.02
    done
}

# Waits until the game has run at least n whole frames (default 1): n + 1
# polls have at least n frames between them. Counted in frames, not seconds,
# so a slow machine waits longer and a fast one less.
wait_frames() {
    local polls
    for polls in $(seq $((${1:-1} + 1))); do
        wait_for_poll
    done
}

# Taps keys one by one, each in a frame of its own: a key goes down and up
# before a poll, the frame after it acts on the key, and the frame after that
# draws what it changed; only then comes the next key.
press() {
    local key
    for key in "$@"; do
        xdotool key "$key"
        wait_frames 2
    done
}

# Waits until the given screen region changes by more than `floor` pixels
# within `frames` frames, trying again until the time-out; fails after it.
wait_for_motion() {
    local region=$1 floor=$2 frames=$3 what=${5:-}
    local deadline=$((SECONDS + $(patience "${4:-0}"))) a b difference
    while true; do
        a=$(shot motion1 "$region")
        wait_frames "$frames"
        b=$(shot motion2 "$region")
        difference=$(pixel_difference "$a" "$b")
        (( difference > floor )) && return 0
        (( SECONDS < deadline )) || fail "the picture does not move ($difference pixels differ in $region) $what"
        assert_alive "waiting for the picture to move"
    done
}

# Screenshot of the game window's area, or of the given region of the screen
# (width x height + left + top), as $E2E_WORK/<name>.ppm; prints the path.
# An uncompressed picture: writing a PNG takes seconds on a busy machine.
shot() {
    local path=$E2E_WORK/$1.ppm size
    size=$(window_size)
    import -window root -crop "${2:-${size}+0+0}" +repage "$path"
    echo "$path"
}

# Where the texts sit in a 1024x768 window (width x height + left + top).
# Reading only the region in question keeps OCR fast and clear of the
# tunnel's texture, which it would otherwise take for letters.
REGION_TITLE=824x320+200+235
REGION_HUD=400x70+0+698
REGION_HELP=430x175+0+0
REGION_END=600x190+320+340

# The text on a screenshot or one region of it, blanks removed. Taking the
# brightest channel keeps dark red text as readable as white. Every text is
# drawn at full strength in one channel at least, the lit tunnel behind it is
# far darker: the darker part of the range goes to the background, so that
# bright brickwork behind a line, or the glow of a wall lamp inside a large
# letter, does not read as part of it.
screen_text() {
    local prepared=${1%.*}.ocr.pgm crop=()
    [[ -n "${2:-}" ]] && crop=(-crop "$2" +repage)
    convert "$1" "${crop[@]}" -separate -evaluate-sequence Max -level 55%,100% -negate -resize "${3:-300}%" -depth 8 \
        "$prepared"
    tesseract "$prepared" - --psm 11 2>/dev/null | tr -d ' \t\n'
}

# Scales the OCR reads a shot at. One scale alone misreads a glyph now and
# then depending on what lies behind the text ("F1" as "Fl"); a second one
# rarely misreads the same glyph.
OCR_SCALES=(300 400)

# Waits until one reading of the screen region holds every given text
# (blanks removed, fixed strings); leaves the last reading in SCREEN_TEXT.
# A shot can catch a frame half drawn, so a reading that misses is retried.
SCREEN_TEXT=""
wait_for_screen_texts() {
    local region=$1 seconds
    seconds=$(patience "$2")
    shift 2
    local deadline=$((SECONDS + seconds)) text missing
    local picture scale
    while true; do
        picture=$(shot text)
        for scale in "${OCR_SCALES[@]}"; do
            SCREEN_TEXT=$(screen_text "$picture" "$region" "$scale")
            missing=""
            for text in "$@"; do
                grep -qF -- "$text" <<<"$SCREEN_TEXT" || { missing=$text; break; }
            done
            [[ -z "$missing" ]] && return 0
        done
        (( SECONDS < deadline )) || fail "screen never showed $missing within ${seconds}s; it read: $SCREEN_TEXT"
        assert_alive "waiting for $missing on screen"
        sleep 0.3
    done
}

# The text of one screen region now, blanks removed.
read_screen() {
    SCREEN_TEXT=$(screen_text "$(shot text)" "$1")
}

# Number of pixels that differ between two screenshots.
pixel_difference() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

# Mean brightness (0..1) of a screenshot.
mean_brightness() {
    convert "$1" -format '%[fx:mean]' info:
}

# From the next start on, the game's mix is recorded in real time into the
# WAV file $1 (OpenAL Soft's "wave" backend; 32-bit float stereo).
record_sound() {
    printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$1" >"$E2E_SOUND_CONF"
}

# A private copy of the runtime tree in $E2E_WORK/runtime that a fault case may
# break; the game binary itself is linked, not copied. Later starts use it.
copy_runtime() {
    local copy=$E2E_WORK/runtime
    rm -rf "$copy"
    mkdir -p "$copy/bin"
    cp -r "$E2E_RUNTIME/Shader" "$E2E_RUNTIME/Models" "$E2E_RUNTIME/Textures" "$E2E_RUNTIME/Fonts" \
        "$E2E_RUNTIME/Sounds" "$copy"/
    ln -s "$E2E_RUNTIME/bin/marrowgate" "$copy/bin/marrowgate"
    GAME_RUNTIME=$copy
}

# Resident memory of the game in kB.
resident_kb() {
    awk '/^VmRSS:/ {print $2}' "/proc/$GAME_PID/status"
}
