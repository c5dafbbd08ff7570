#!/usr/bin/env bash
# Shared steps of the end-to-end scenarios: a private X server, the real game
# started from its runtime tree, and clean-up that leaves no process behind,
# also when a scenario fails. Source it with the runtime folder as $1.
set -euo pipefail

E2E_RUNTIME=$(cd "$1" && pwd)
E2E_WORK=$(mktemp -d /tmp/marrowgate-e2e.XXXXXX)
E2E_OUT=$E2E_WORK/game.out
XVFB_PID=""
GAME_PID=""
GAME_WINDOW=""
export MESA_SHADER_CACHE_DISABLE=true

e2e_cleanup() {
    local status=$?
    if [[ -n "$GAME_PID" ]] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill -9 "$GAME_PID" 2>/dev/null || true
    fi
    if [[ -n "$XVFB_PID" ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    if (( status != 0 )) && [[ -f "$E2E_OUT" ]]; then
        echo "--- game output (last 40 lines) ---"
        tail -40 "$E2E_OUT"
    fi
    rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A private X server on a free display, so that scenarios never share focus.
start_x() {
    local fd_file=$E2E_WORK/display
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [[ -s "$fd_file" ]] && break
        sleep 0.1
    done
    [[ -s "$fd_file" ]] || fail "Xvfb did not start"
    export DISPLAY=":$(head -1 "$fd_file")"
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "X server $DISPLAY does not answer"
}

# Starts the game with the given arguments and waits for its window.
start_game() {
    (cd "$E2E_RUNTIME/bin" && exec ./marrowgate "$@" </dev/null >"$E2E_OUT" 2>&1) &
    GAME_PID=$!
    GAME_WINDOW=$(timeout 30 xdotool search --sync --pid "$GAME_PID" 2>/dev/null | head -1) || true
    [[ -n "$GAME_WINDOW" ]] || fail "no game window appeared"
}

# Waits until the game's output holds a line matching the pattern (grep -E).
wait_for_output() {
    local pattern=$1 seconds=${2:-30}
    for _ in $(seq $((seconds * 10))); do
        grep -qE "$pattern" "$E2E_OUT" 2>/dev/null && return 0
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    grep -qE "$pattern" "$E2E_OUT" 2>/dev/null || fail "output never matched: $pattern"
}

# Waits for the game to end and leaves its exit status in GAME_STATUS.
GAME_STATUS=""
wait_for_exit() {
    local seconds=${1:-30}
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end within ${seconds}s"
    GAME_STATUS=0
    wait "$GAME_PID" || GAME_STATUS=$?
    GAME_PID=""
}

window_size() {
    xwininfo -id "$GAME_WINDOW" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}
