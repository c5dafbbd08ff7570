#!/usr/bin/env bash
# The game as a player installs it. The Debian package, unpacked into a bare
# folder, starts through its menu entry's command from a working directory
# that has nothing to do with the game; a prefix install starts through a link
# to its launcher and takes the window size from the command line.
# Usage: installed_game_e2e.sh <buildDir> <packageFolder>
source "$(dirname "$0")/../e2e/lib.sh" "$1/runtime"
build=$(cd "$1" && pwd)
packages=("$2"/marrowgate_*.deb)
root=$E2E_WORK/root
elsewhere=$E2E_WORK/elsewhere
mkdir -p "$elsewhere"

dpkg-deb -x "${packages[0]}" "$root"

# The game and its launcher, and no other program: no benchmark, no tests.
programs=$(cd "$root" && find . -type f -perm -u+x | sort | tr '\n' ' ')
[[ "$programs" == "./usr/games/marrowgate ./usr/lib/marrowgate/marrowgate " ]] \
    || fail "the package's programs are: $programs"
font=$root/usr/share/marrowgate/Fonts/arial.ttf
[[ -L "$font" && $(readlink "$font") == /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf ]] \
    || fail "the font is not a link to Debian's Liberation Sans"
for folder in Shader Models Textures; do
    [[ -n $(ls "$root/usr/share/marrowgate/$folder") ]] || fail "no $folder in the package"
done
[[ -f $root/usr/share/icons/hicolor/48x48/apps/marrowgate.png ]] || fail "no 48x48 icon"

start_x
entry=$root/usr/share/applications/marrowgate.desktop
command=$(sed -n 's/^Exec=//p' "$entry")
[[ -n "$command" ]] || fail "no Exec line in the desktop entry"
# shellcheck disable=SC2086 # the Exec line is a command line of its own
launch_from "$elsewhere" env PATH="$root/usr/games:$PATH" $command
wait_for_window
wait_for_output '^27$'
wait_for_screen_texts "$REGION_TITLE" 30 MARROWGATE PRESSSPACETOSTARTTHEGAME
# The window wears the icon the package installs, reached through its link.
xprop -id "$GAME_WINDOW" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | grep -q '^_NET_WM_ICON = 16, 16,' \
    || fail "the installed game's window has no icon of its own"
quit_game

# A prefix install from the same build puts the launcher in bin/ instead.
prefix=$E2E_WORK/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
[[ -x $prefix/bin/marrowgate && ! -e $prefix/games ]] || fail "the prefix install has no bin/marrowgate, or a games/"
ln -s "$prefix/bin/marrowgate" "$elsewhere/play"
launch_from "$elsewhere" ./play 640 480 0
wait_for_window
wait_for_output '^27$'
[[ $(window_size) == 640x480 ]] || fail "window is $(window_size), not the 640x480 asked for"
xprop -id "$GAME_WINDOW" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | grep -q '^_NET_WM_ICON = 16, 16,' \
    || fail "the prefix install's window has no icon of its own"
quit_game

# A launcher without the tree beside it says what is missing.
mkdir -p "$E2E_WORK/lonely/bin"
cp "$prefix/bin/marrowgate" "$E2E_WORK/lonely/bin/"
status=0
message=$("$E2E_WORK/lonely/bin/marrowgate" 2>&1) || status=$?
[[ $status == 1 && $message == *"the game's files are missing from"* ]] \
    || fail "a launcher without its game ended with $status: $message"

echo "installed game: unpacked package and prefix install start from anywhere"
