#!/usr/bin/env bash
# The game starts from its runtime tree, opens the window the arguments ask
# for, and ESC ends it with status 0.
source "$(dirname "$0")/lib.sh" "$1"
start_x

check_window() {
    local expected_size=$1 expects_echo=$2
    shift 2
    start_game "$@"
    wait_for_output '^27$'
    local size
    size=$(window_size)
    [[ "$size" == "$expected_size" ]] || fail "window is $size, expected $expected_size for '$*'"
    if [[ "$expects_echo" == yes ]]; then
        grep -q "^You are executing '\./marrowgate'$" "$E2E_OUT" || fail "no echo line for '$*'"
    else
        grep -q "You are executing" "$E2E_OUT" && fail "echo line for '$*'"
    fi
    xdotool key --window "$GAME_WINDOW" Escape
    wait_for_exit 30
    [[ "$GAME_STATUS" == 0 ]] || fail "exit status $GAME_STATUS after ESC for '$*'"
}

check_window 1024x768 no
check_window 1024x768 no 800
check_window 1024x768 no 800 600
check_window 1024x768 no 800 600 0 1
check_window 800x600 yes 800 600 0
echo "startup: all cases passed"
