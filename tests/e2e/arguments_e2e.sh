#!/usr/bin/env bash
# The command line as a player meets it: the window each argument list asks
# for, full screen, and the arguments or sizes that end the program at once
# with a message and status 1, without a crash and without waiting for a key.
source "$(dirname "$0")/lib.sh" "$1"
start_x
echo_line="You are executing './marrowgate'"

check_window() {
    local expected_size=$1 expects_echo=$2
    shift 2
    start_game "$@"
    wait_for_output '^27$'
    local size
    size=$(window_size)
    [[ "$size" == "$expected_size" ]] || fail "window is $size, expected $expected_size for '$*'"
    if [[ "$expects_echo" == yes ]]; then
        [[ "$(head -1 "$E2E_OUT")" == "$echo_line" ]] || fail "no echo line first for '$*'"
    else
        grep -q "You are executing" "$E2E_OUT" && fail "echo line for '$*'"
    fi
    quit_game
}

check_window 1024x768 no
check_window 1024x768 no 800
check_window 1024x768 no 800 600
check_window 1024x768 no 800 600 0 1
check_window 800x600 yes 800 600 0
# The virtual screen offers a single mode, so full screen covers all of it.
check_window 1280x1024 yes 800 600 1

# Each of these ends before the game is set up: exactly the echo line and one
# message, status 1.
check_refused() {
    local message=$1
    shift
    launch_game "$@"
    wait_for_exit 20
    assert_no_signal "$*"
    [[ "$GAME_STATUS" == 1 ]] || fail "exit status $GAME_STATUS for '$*'"
    local expected
    expected=$(printf '%s\n%s' "$echo_line" "$message")
    [[ "$(cat "$E2E_OUT")" == "$expected" ]] || fail "output for '$*' was: $(cat "$E2E_OUT")"
}

check_refused "Failed with the second command line argument. Give me a int!" 800 abc 0
check_refused "Failed with the third command line argument. Give me a boolean!" 800 600 true
check_refused "Failed with the third command line argument. Give me a boolean!" 800 600 2
for size in "0 600 0" "800 0 0" "-1 600 0" "800 -600 1" "0 0 1"; do
    # shellcheck disable=SC2086
    check_refused "ERROR: Could not open Window." $size
done
echo "arguments: windows, full screen and refused command lines passed"
