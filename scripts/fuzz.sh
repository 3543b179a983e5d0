#!/usr/bin/env bash
# Builds every libFuzzer target with the logic library instrumented (clang, ASan, UBSan)
# and runs each for SECONDS, JOBS targets at a time (default 2), every target unless named;
# prints per target its findings, inputs run and inputs per second.
#   scripts/fuzz.sh SECONDS [JOBS] [TARGET...]
# New inputs go to a scratch folder per target, seeded from tests/data/<topic>/corpus;
# a finding is kept under build/fuzz/findings/<target>/ and makes the script fail.
# FUZZ_MERGE=1 first cuts each scratch folder down to the inputs that add a feature
# (libFuzzer's merge), so that a grown folder is not replayed whole at every start.
set -euo pipefail
cd "$(dirname "$0")/.."
export SECONDS_EACH=${1:?usage: scripts/fuzz.sh SECONDS [JOBS] [TARGET...]}
JOBS=${2:-2}
shift $(( $# >= 2 ? 2 : 1 ))
export BUILD=${BUILD_DIR:-build/fuzz}
export SCRATCH=${FUZZ_SCRATCH:-/tmp/kestrilon-fuzz}
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  "${LAUNCHER[@]}" -DKESTRILON_FUZZ=ON -DKESTRILON_GUI=OFF -DKESTRILON_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "${BUILD_JOBS:-$(nproc)}"

corpus_of() {
  case $1 in
    fuzz_shp) echo fonts ;; fuzz_strtoext) echo numbers ;; fuzz_toollib | fuzz_ttypedef) echo tools ;;
    *) echo "${1#fuzz_}" ;;
  esac
}
# A target's own libFuzzer options: fuzz/<target>.options, "name = value" lines under
# "[libfuzzer]" (the form OSS-Fuzz reads), each given as -name=value.
options_of() {
  local f="fuzz/$1.options"
  [ -f "$f" ] || return 0
  awk '/^[ \t]*#/ { next } /^\[/ { s = ($0 == "[libfuzzer]") } s && /=/ { gsub(/[ \t\r]/, ""); print "-" $0 }' "$f"
}
# The figures of a run from its log: inputs run, inputs per second (the final statistics,
# or the last status line of a run that stopped on a finding) and the edges covered.
figures_of() {
  local log=$1 runs rate
  runs=$(grep -o 'number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  rate=$(grep -o 'average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$')
  [ -n "$runs" ] || runs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
  [ -n "$rate" ] || rate=$(grep -o 'exec/s: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  echo "${runs:-?} inputs, ${rate:-?} inputs/s ($(grep -o 'cov: [0-9]*' "$log" | tail -1))"
}
run_one() {
  local t=$1 scratch="$SCRATCH/$1" found="$BUILD/findings/$1"
  mkdir -p "$scratch" "$found"
  local corpus="tests/data/$(corpus_of "$t")/corpus"
  [ -d "$corpus" ] || corpus=
  local opts
  opts=$(options_of "$t")
  local before
  before=$(ls "$found" | wc -l)
  # One process per scratch folder: reloading it every second (libFuzzer's default, for
  # processes that share a folder) would only reread and rerun the process's own inputs.
  # shellcheck disable=SC2086 # the options are words of their own
  if "$BUILD/fuzz/$t" -max_total_time="$SECONDS_EACH" -artifact_prefix="$found/" -print_final_stats=1 -reload=0 \
       $opts "$scratch" $corpus >"$BUILD/$t.log" 2>&1; then
    echo "$t: 0 findings in ${SECONDS_EACH} s, $(figures_of "$BUILD/$t.log")"
  else
    # libFuzzer stops at its first finding: the inputs it kept are the findings of this run.
    local n=$(( $(ls "$found" | wc -l) - before ))
    echo "$t: FINDING ($(( n > 0 ? n : 1 )) kept in $found/), $(figures_of "$BUILD/$t.log"), see $BUILD/$t.log"
    return 1
  fi
}
# The scratch folder cut to the inputs that add a feature to those before them (smallest
# first) and to the kept corpus: made anew beside it and put in its place when the merge
# ends well; the kept corpus's own inputs are left out of it (the run reads them anyway).
merge_one() {
  local t=$1 scratch="$SCRATCH/$1" fresh="$SCRATCH/$1.merging"
  [ -n "$(ls -A "$scratch" 2>/dev/null)" ] || return 0
  local corpus="tests/data/$(corpus_of "$t")/corpus"
  [ -d "$corpus" ] || corpus=
  rm -rf "$fresh"
  mkdir -p "$fresh"
  # shellcheck disable=SC2086 # no corpus is no word
  if ! "$BUILD/fuzz/$t" -merge=1 "$fresh" "$scratch" $corpus >"$BUILD/$t.merge.log" 2>&1; then
    rm -rf "$fresh"
    echo "$t: merge failed, scratch folder kept, see $BUILD/$t.merge.log"
    return 0
  fi
  if [ -n "$corpus" ]; then
    for f in "$corpus"/*; do rm -f "$fresh/$(sha1sum <"$f" | cut -d' ' -f1)"; done
  fi
  echo "$t: scratch folder merged, $(ls "$scratch" | wc -l) to $(ls "$fresh" | wc -l) inputs"
  rm -rf "$scratch"
  mv "$fresh" "$scratch"
}
export -f corpus_of options_of figures_of run_one merge_one
# Leaks of libraries that hide their pointers from LeakSanitizer (fuzz/lsan.supp).
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0
# The targets write their files into a temporary folder: in memory they are not slowed
# down by the disk (every safe write syncs its file).
[ -d /dev/shm ] && export TMPDIR=${TMPDIR:-/dev/shm}
TARGETS=("$@")
((${#TARGETS[@]})) || TARGETS=($(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//'))
if [ "${FUZZ_MERGE:-0}" = 1 ]; then
  printf '%s\n' "${TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c 'merge_one {}'
fi
# Every target runs even when one finds something; the script fails when any did.
status=0
printf '%s\n' "${TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one {}' || status=1
exit $status
