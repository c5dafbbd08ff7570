#!/usr/bin/env bash
# Builds the game and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs the whole suite there,
# the end-to-end scenarios included. Any report fails the test it shows up in.
# Extra arguments go to ctest (for example -R e2e.faults).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MARROWGATE_ASAN_BUILD_DIR:-$root/build-asan}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARROWGATE_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

suppressions=$root/tests/sanitizers
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$suppressions/lsan.supp:print_suppressions=0
# Mesa's software driver is unloaded by glfwTerminate at exit, after which
# LeakSanitizer cannot tell whose its last blocks were ("<unknown module>")
# and no suppression can name them. Preloading the driver keeps it loaded to
# the end. The test programs do the same from their GL fixture; the game gets
# it here, and only the game: the tools that drive it stay uninstrumented.
export MARROWGATE_GAME_PRELOAD="$(g++ -print-file-name=libasan.so) /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"
# The sanitizer keeps freed memory in quarantine, so the soak's resident
# memory says nothing here; the soak still runs for crashes and reports.
export MARROWGATE_SANITIZE=1
export MESA_SHADER_CACHE_DISABLE=true
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)" "$@"
