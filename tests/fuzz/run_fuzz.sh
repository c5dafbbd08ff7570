#!/usr/bin/env bash
# Runs one fuzz target over its seeds, then on a fixed number of inputs made
# from a fixed seed, so that every run of the test tries the same inputs.
# What it finds goes to a folder of its own, never into the seeds.
# Usage: run_fuzz.sh BINARY FUZZ_FOLDER NAME WORK_FOLDER RUNS [SEED]
set -euo pipefail
binary=$1 fuzz=$2 name=$3 work=$4 runs=$5 seed=${6:-1}
rm -rf "$work"
mkdir -p "$work/found"
options=(-runs="$runs" -seed="$seed" -artifact_prefix="$work/" -print_final_stats=1)
if [[ -f $fuzz/$name.dict ]]; then
  options+=(-dict="$fuzz/$name.dict")
fi
exec "$binary" "${options[@]}" "$work/found" "$fuzz/corpus/$name"
