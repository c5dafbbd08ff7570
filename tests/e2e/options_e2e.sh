#!/usr/bin/env bash
# The display option keys on the title screen: F1 shows the help block, every
# other option key changes its line there (and F4/F5 say so on standard
# output, in order), C switches the collision line, F1 hides the block again.
source "$(dirname "$0")/lib.sh" "$1"
start_x
start_game_ready
focus_game

expect_help() {
    wait_for_screen_texts "$REGION_HELP" 20 "$@"
}

press F1
expect_help 'F3-WireFrame:off' 'F4-Textur-Sampling-Quality:Bilinear' 'F5-MipMapping-Quality:off' \
    'F8-ViewFrustumCulling:off' 'F9-Transparency:off' 'C-Collissiondetection:on' 'CurrentModelsCount:' 'Fps:'

press F4 F8 C F5
expect_help 'F5-MipMapping-Quality:Linear' 'F4-Textur-Sampling-Quality:NearestNeighbor' \
    'F8-ViewFrustumCulling:on' 'C-Collissiondetection:off'
press F5
expect_help 'F5-MipMapping-Quality:off'
press F5
expect_help 'F5-MipMapping-Quality:NearestNeighbor'
press C
expect_help 'C-Collissiondetection:on'

# Additive blending brightens the tunnel and leaves the three status lines
# below the option lines as solid blocks, so only the option lines are read.
press F9
expect_help 'F9-Transparency:on' 'F3-WireFrame:off'
press F9
expect_help 'F9-Transparency:off' 'C-Collissiondetection:on'

# Wireframe draws everything as lines, the text as the outlines of its glyph
# quads: the block can no longer be read and most of the picture changes. A
# second F3 brings back the filled picture (the title screen stands still but
# for the spinning cap and basketballs).
pixels=$((1024 * 768))
filled=$(shot filled)
press F3
read_screen "$REGION_HELP"
grep -q 'WireFrame' <<<"$SCREEN_TEXT" && fail "the help block is still filled text in wireframe: $SCREEN_TEXT"
changed=$(pixel_difference "$filled" "$(shot wireframe)")
(( changed > pixels / 5 )) || fail "wireframe changed only $changed pixels"
press F3
expect_help 'F3-WireFrame:off'
changed=$(pixel_difference "$filled" "$(shot refilled)")
(( changed < pixels / 100 )) || fail "the second F3 left $changed pixels changed"

expected="set texture Quality to Nearest Neighbor
set MipMap Quality to Linear
set MipMap Quality to off
set MipMap Quality to Nearest Neighbor"
printed=$(grep -E '^set (texture|MipMap) Quality to ' "$E2E_OUT" || true)
[[ "$printed" == "$expected" ]] || fail "option lines were:
$printed"

press F1
read_screen "$REGION_HELP"
grep -q 'F4-Textur' <<<"$SCREEN_TEXT" && fail "the help block stays after the second F1"

grep -q 'ERROR: OPENGL Error' "$E2E_OUT" && fail "an OpenGL error was reported"
quit_game
echo "options: help block, option lines and collision switch passed"
