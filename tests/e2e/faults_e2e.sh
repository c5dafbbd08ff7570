#!/usr/bin/env bash
# One broken thing in a copy of the runtime tree at a time. A shader file that
# is missing or does not compile ends the game with status 1, a picture that
# cannot be loaded with status 255 (-1); a model that cannot be imported or
# has no faces becomes an empty object and a missing font leaves the game
# without text, and in both the game goes on. No case crashes, and with no
# terminal on standard input no case waits for a key; on a terminal the
# image and model failures wait for Enter.
source "$(dirname "$0")/lib.sh" "$1"
start_x

expect_end() {
    local status=$1 what=$2
    wait_for_exit 30
    assert_no_signal "$what"
    [[ "$GAME_STATUS" == "$status" ]] || fail "exit status $GAME_STATUS, expected $status: $what"
}

# The game started, runs after SPACE and ends with status 0 on ESC.
expect_goes_on() {
    local what=$1
    wait_for_output '^27$' 60
    focus_game
    wait_frames 1
    press space
    wait_frames 10
    assert_alive "$what"
    grep -q 'ERROR: OPENGL Error' "$E2E_OUT" && fail "an OpenGL error was reported: $what"
    quit_game
}

# --- shader files: the missing one is named, nothing else is loaded ---------
for shader in normals.vert normals.frag depthshader.vert depthshader.frag text.vert text.frag; do
    copy_runtime
    rm "$GAME_RUNTIME/Shader/$shader"
    launch_game
    expect_end 1 "$shader missing"
    [[ "$(cat "$E2E_OUT")" == "ERROR: Load file../Shader/$shader." ]] \
        || fail "output with $shader missing: $(cat "$E2E_OUT")"
done

copy_runtime
printf 'void broken() { this is not a shader }\n' >>"$GAME_RUNTIME/Shader/text.frag"
launch_game
expect_end 1 "text.frag with a syntax error"
grep -qE '^[0-9]+:[0-9]+\([0-9]+\): error: syntax error' "$E2E_OUT" \
    || fail "no compiler log for the syntax error: $(cat "$E2E_OUT")"
grep -q '^load model' "$E2E_OUT" && fail "the course was built after a shader failure"

# --- pictures: "Error loading Image" and status -1 ---------------------------
copy_runtime
rm "$GAME_RUNTIME/Textures/metal.jpg"
launch_game
expect_end 255 "metal.jpg missing"
[[ "$(tail -1 "$E2E_OUT")" == "Error loading Image" ]] || fail "last line with metal.jpg missing: $(tail -1 "$E2E_OUT")"

copy_runtime
cp "$E2E_RUNTIME/Models/basketball.obj" "$GAME_RUNTIME/Textures/black_fur.png"
launch_game
expect_end 255 "black_fur.png holding a model"
[[ "$(tail -1 "$E2E_OUT")" == "Error loading Image" ]] || fail "last line with a garbage picture: $(tail -1 "$E2E_OUT")"

# --- models: the importer's message on standard error, an empty object ------
copy_runtime
rm "$GAME_RUNTIME/Models/basketball.obj"
start_game
expect_goes_on "basketball.obj missing"
grep -qF 'Unable to open file "../Models/basketball.obj".' "$E2E_ERR" \
    || fail "no importer message for the missing basketball: $(cat "$E2E_ERR")"
[[ "$(count_output '^ UVS = empty: 0$')" == 12 ]] || fail "the twelve basketballs are not empty objects"

copy_runtime
cp "$E2E_RUNTIME/Textures/metal.jpg" "$GAME_RUNTIME/Models/cat_.obj"
start_game
expect_goes_on "cat_.obj holding a picture"
[[ -s "$E2E_ERR" ]] || fail "no importer message for the garbage cat model"

copy_runtime
grep -v '^f ' "$E2E_RUNTIME/Models/section_ground.obj" >"$GAME_RUNTIME/Models/section_ground.obj"
start_game
expect_goes_on "section_ground.obj without faces"
[[ ! -s "$E2E_ERR" ]] || fail "a model without faces is no import error: $(cat "$E2E_ERR")"
(( $(count_output '^ UVS = empty: 0$') > 0 )) || fail "the face-less floor is not an empty object"

# --- font: one message for the font, one per glyph, no text -----------------
copy_runtime
rm "$GAME_RUNTIME/Fonts/arial.ttf"
start_game
wait_for_output '^27$' 60
[[ "$(count_output '^ERROR::FREETYPE: Failed to load font$')" == 1 ]] || fail "no font message"
[[ "$(count_output '^ERROR::FREETYTPE: Failed to load Glyph$')" == 128 ]] || fail "not 128 glyph messages"
focus_game
wait_frames 2
fontless=$(shot fontless)
read_screen "$REGION_TITLE"
grep -qE 'PRESS|SPACE|MARROW' <<<"$SCREEN_TEXT" && fail "text is drawn without a font: $SCREEN_TEXT"
awk -v m="$(mean_brightness "$fontless")" 'BEGIN { exit !(m > 0.02) }' || fail "the tunnel is not drawn without a font"
expect_goes_on "arial.ttf missing"

# --- on a terminal the failures wait for Enter -------------------------------
copy_runtime
rm "$GAME_RUNTIME/Textures/metal.jpg"
launch_game_on_terminal
wait_for_output 'Press Enter to continue' 30
wait_for_terminal_read
assert_alive "waiting for Enter after the image failure"
echo >&"$STDIN_FD"
expect_end 255 "metal.jpg missing, on a terminal"

copy_runtime
rm "$GAME_RUNTIME/Models/cat_.obj"
launch_game_on_terminal
wait_for_output 'Press Enter to continue' 60
grep -qF 'Unable to open file "../Models/cat_.obj".' "$E2E_OUT" || fail "no importer message on the terminal"
wait_for_terminal_read
grep -q '^27' "$E2E_OUT" && fail "the game went on without Enter"
echo >&"$STDIN_FD"
wait_for_output '^27' 60
GAME_WINDOW=$(timeout 30 xdotool search --sync --pid "$TERMINAL_GAME_PID" 2>/dev/null | head -1) || true
[[ -n "$GAME_WINDOW" ]] || fail "no game window after Enter"
quit_game
echo "faults: shaders, pictures, models and font passed"
