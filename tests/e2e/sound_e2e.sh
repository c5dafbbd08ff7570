#!/usr/bin/env bash
# What a player hears. The game first starts without any audio device and
# must run silently, saying so in one line of its own. Then its mix is
# recorded in real time into a WAV file (OpenAL Soft's "wave" backend) while
# xdotool plays it: the ambience from the title on, a jump sound when SPACE
# is held and crashes as the cat climbs too high, silence while paused and
# after M, and sound again each time. The file's length at each key marks
# where that key fell in the recording; tests/probes/sound_probe reads it.
source "$(dirname "$0")/lib.sh" "$1"
PROBE=$E2E_RUNTIME/../tests/sound_probe
[[ -x "$PROBE" ]] || fail "no sound probe at $PROBE"
start_x

# --- no audio device: the wave backend without a file opens none ------------
printf '[general]\ndrivers = wave\n' >"$E2E_SOUND_CONF"
start_game_ready
focus_game
press space
wait_frames 10
assert_alive "without an audio device"
[[ "$(cat "$E2E_ERR")" == "Sound: no audio device, the game plays without sound" ]] \
    || fail "standard error without a device: $(cat "$E2E_ERR")"
grep -q 'Sound' "$E2E_OUT" && fail "a sound line on standard output"
quit_game

# --- no sound card: ALSA finds no device -----------------------------------
# OpenAL Soft on ALSA, whose configuration here defines no device at all, as
# on a machine without a sound card, whether or not this one has one. ALSA
# and OpenAL Soft print lines of their own while the device is looked for;
# the player sees the game's one line alone.
printf '[general]\ndrivers = alsa\n' >"$E2E_SOUND_CONF"
: >"$E2E_WORK/asound.conf"
export ALSA_CONFIG_PATH=$E2E_WORK/asound.conf
start_game
wait_for_output '^27$'
unset ALSA_CONFIG_PATH
assert_alive "without a sound card"
[[ "$(cat "$E2E_ERR")" == "Sound: no audio device, the game plays without sound" ]] \
    || fail "standard error without a sound card: $(cat "$E2E_ERR")"
quit_game

# --- recorded --------------------------------------------------------------
WAV=$E2E_WORK/mix.wav
record_sound "$WAV"
start_game_ready
[[ ! -s "$E2E_ERR" ]] || fail "standard error with a device: $(cat "$E2E_ERR")"

# Seconds of mix written so far: the wave backend's header is 68 bytes, a
# frame 8 (two channels of 32-bit float) at 44100 Hz.
mark() {
    awk -v size="$(stat -c %s "$WAV")" 'BEGIN { printf "%.3f", (size - 68) / 352800 }'
}
probe() { "$PROBE" "$WAV" "$@"; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
plus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }
window() { echo "$(plus "$1" "$2") $(plus "$1" "$3")"; }
# The wave backend writes the mix at the pace of real time whatever the game's
# frame rate: waiting for the recording to reach a length is waiting for a
# stretch of sound to judge, not for the game to get somewhere.
wait_for_recording() {
    local until=$1 deadline=$((SECONDS + E2E_PATIENCE))
    until above "$(mark)" "$until"; do
        (( SECONDS < deadline )) || fail "the recording stopped growing at $(mark) s"
        assert_alive "waiting for the recording to reach $until s"
        sleep 0.1
    done
}
# A key is taken the frame after the poll that sees it, and its fade runs on
# the game's clock over the next frames; after that the mix is what the key
# asked for. Counted in frames, so a slow machine waits longer. Leaves the
# mark of that moment in MARK.
MARK=""
key_then_mark() {
    xdotool key "$1"
    wait_frames 4
    MARK=$(mark)
}

wait_for_recording "$(plus "$(mark)" 2)"
title=$(mark)
focus_game
press space
jump=$(mark)
xdotool keydown space
# The game has seen SPACE held once two frames have run; the jump sound is
# asked for in that frame and mixed within the backend's next periods.
wait_frames 2
jump_asked=$(mark)
# A slow frame is one physics step all the same, so on a busy machine the
# climb to the height limit takes many seconds: hold until the recording
# holds the crash that follows the jump.
jump_onset=none
crash_onset=none
climb_deadline=$((SECONDS + E2E_PATIENCE))
while (( SECONDS < climb_deadline )); do
    sleep 0.5
    jump_onset=$(probe onset "$jump" "$(mark)" 0.15)
    [[ "$jump_onset" != none ]] || continue
    # The jump's own sound is below the mark a quarter of a second after it starts.
    crash_onset=$(probe onset "$(plus "$jump_onset" 0.25)" "$(mark)" 0.15)
    [[ "$crash_onset" == none ]] || break
done
xdotool keyup space
# With collisions off the rest of the run cannot end the game.
press c
wait_for_recording "$(plus "$(mark)" 1.5)"
pause_key=$(mark)
key_then_mark p
paused=$MARK
wait_for_recording "$(plus "$paused" 1.6)"
key_then_mark p
going_on=$MARK
wait_for_recording "$(plus "$going_on" 1.6)"
mute_key=$(mark)
key_then_mark m
muted=$MARK
wait_for_recording "$(plus "$muted" 1.6)"
key_then_mark m
unmuted=$MARK
wait_for_recording "$(plus "$unmuted" 1.6)"
assert_alive "after the sound keys"
quit_game
grep -q 'Sound' "$E2E_OUT" && fail "a sound line on standard output"

if [[ -n "${E2E_KEEP_SOUND:-}" ]]; then
    mkdir -p "$E2E_KEEP_SOUND"
    cp "$WAV" "$E2E_KEEP_SOUND/mix.wav"
    printf 'title %s\njump %s\npaused %s\ngoing_on %s\nmuted %s\nunmuted %s\n' "$title" "$jump" "$paused" \
        "$going_on" "$muted" "$unmuted" >"$E2E_KEEP_SOUND/marks.txt"
fi

ambience_onset=$(probe onset 0 "$title" 0.003)
[[ "$ambience_onset" != none ]] || fail "no ambience under the title"
above "$(probe rms "$(plus "$title" -1)" "$title")" 0.004 || fail "the title's ambience is too quiet"
above 0.15 "$(probe peak 0 "$title")" || fail "the ambience is louder than an effect"

[[ "$jump_onset" != none ]] || fail "no jump sound after SPACE went down"
# The mark after the frames lags the mix by up to a few of the backend's
# periods of 1024 samples (23 ms each); half a second covers that with room.
above "$(plus "$jump_asked" 0.5)" "$jump_onset" \
    || fail "the jump sounded $jump_onset s into the recording, the game had seen SPACE by $jump_asked s"
[[ "$crash_onset" != none ]] || fail "no crash sound while the cat climbed too high"
# Each mark is taken once the key has been handled and its fade has run out;
# the mix written after it, past the backend's few periods of lag, holds
# nothing at all while paused or muted.
above 0.0001 "$(probe peak $(window "$paused" 0.1 1.5))" || fail "sound while paused"
above "$(probe rms $(window "$going_on" 0.1 1.5))" 0.004 || fail "no sound after going on"
above 0.0001 "$(probe peak $(window "$muted" 0.1 1.5))" || fail "sound after M"
above "$(probe rms $(window "$unmuted" 0.1 1.5))" 0.004 || fail "no sound after M again"
# Fades, not cuts: the largest step from the key to the silence stays below
# what a click makes.
above 0.02 "$(probe step "$pause_key" "$(plus "$paused" 0.1)")" || fail "the pause clicks"
above 0.02 "$(probe step "$mute_key" "$(plus "$muted" 0.1)")" || fail "M clicks"

printf 'sound: ambience from %.2f s; jump %.3f s after the key went down; first crash at %.2f s\n' \
    "$ambience_onset" "$(plus "$jump_onset" "-$jump")" "$crash_onset"
if [[ -n "${E2E_KEEP_SOUND:-}" ]]; then
    probe excerpt "$(plus "$jump" -1.5)" "$(plus "$crash_onset" 1.5)" \
        "$E2E_KEEP_SOUND/played_game.ogg" || fail "could not keep the recording"
fi
echo "sound: silent without a device; ambience, jump, crash, pause, M recorded and measured passed"
