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
sleep 1
assert_alive "without an audio device"
[[ "$(cat "$E2E_ERR")" == "Sound: no audio device, the game plays without sound" ]] \
    || fail "standard error without a device: $(cat "$E2E_ERR")"
grep -q 'Sound' "$E2E_OUT" && fail "a sound line on standard output"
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

sleep 2
title=$(mark)
focus_game
press space
sleep 1.5
jump=$(mark)
xdotool keydown space
# A slow frame is one physics step all the same, so on a busy machine the
# climb to the height limit takes many seconds: hold until the recording
# holds the crash that follows the jump.
jump_onset=none
crash_onset=none
for _ in $(seq 120); do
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
sleep 1.5
paused=$(mark)
xdotool key p
sleep 2
going_on=$(mark)
xdotool key p
sleep 2
muted=$(mark)
xdotool key m
sleep 2
unmuted=$(mark)
xdotool key m
sleep 2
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
# The key reaches the game in its next frame: allow a few slow ones.
above "$(plus "$jump" 1.0)" "$jump_onset" || fail "the jump sounded $jump_onset s into the recording, SPACE went down at $jump s"
[[ "$crash_onset" != none ]] || fail "no crash sound while the cat climbed too high"
# The key is handled in the game's next frame and the mix fades out within
# about 23 ms; after that the recording holds nothing at all.
above 0.0001 "$(probe peak $(window "$paused" 0.4 1.9))" || fail "sound while paused"
above "$(probe rms $(window "$going_on" 0.4 1.9))" 0.004 || fail "no sound after going on"
above 0.0001 "$(probe peak $(window "$muted" 0.4 1.9))" || fail "sound after M"
above "$(probe rms $(window "$unmuted" 0.4 1.9))" 0.004 || fail "no sound after M again"
# Fades, not cuts: the largest step at a pause stays below what a click makes.
above 0.02 "$(probe step $(window "$paused" 0 0.4))" || fail "the pause clicks"
above 0.02 "$(probe step $(window "$muted" 0 0.4))" || fail "M clicks"

printf 'sound: ambience from %.2f s; jump %.3f s after the key went down; first crash at %.2f s\n' \
    "$ambience_onset" "$(plus "$jump_onset" "-$jump")" "$crash_onset"
if [[ -n "${E2E_KEEP_SOUND:-}" ]]; then
    probe excerpt "$(plus "$jump" -1.5)" "$(plus "$crash_onset" 1.5)" \
        "$E2E_KEEP_SOUND/played_game.ogg" || fail "could not keep the recording"
fi
echo "sound: silent without a device; ambience, jump, crash, pause, M recorded and measured passed"
