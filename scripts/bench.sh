#!/usr/bin/env bash
# Performance: builds the benchmarks in a Release build (build/release), runs every one
# of them and prints, per family and size, our time, the peer's or floor's time, the
# ratio against its goal and the growth exponent k between consecutive sizes
# (time ~ size^k). Red: a ratio above its goal, or an exponent above 1.15 on a step the
# growth goal covers (from 10k up; for a family that stops below, its last step), except
# on reference runs (the counter "reference": a plain algorithm kept to check results).
# Never part of CI and never fails on figures; fails when a benchmark program stops
# before its end (a crash, a case that cannot run).
#
# The machine may be shared: a loaded moment must not land on one size only. Every
# program runs each case in BENCH_ROUNDS rounds, the rounds of all its cases shuffled
# together (size a, c, b, a, b, c, ...: Google Benchmark's random interleaving), and the
# DXF side by side runs its sizes in turn in fresh processes, round after round. A
# case's time is the best of its rounds, our side and the peer's each (other load only
# ever adds time, and every size gets the same rounds); a ratio of ours to the peer is
# the best of ours over the best of the peer's.
#   BENCH_FILTER=regex   only the benchmarks whose name matches (Google Benchmark filter)
#   BENCH_ONLY="nc job"  only these programs (bench_<name>)
#   BENCH_ROUNDS=n       rounds of every case (default 3)
#   BUILD_JOBS=n         build parallelism (default 2)
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=build/release
OUT=$BUILD/bench-results
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRILON_BENCH=ON "${LAUNCHER[@]}" >/dev/null || exit 1
PROGRAMS=()
for src in bench/bench_*.cpp; do
    name=$(basename "$src" .cpp)
    if [ -n "${BENCH_ONLY:-}" ] && ! [[ " $BENCH_ONLY " == *" ${name#bench_} "* ]]; then continue; fi
    ninja -C "$BUILD" -t query "bench/$name" >/dev/null 2>&1 && PROGRAMS+=("$name")
done
targets=()
for p in "${PROGRAMS[@]}"; do targets+=(--target "$p"); done
cmake --build "$BUILD" -j "${BUILD_JOBS:-2}" "${targets[@]}" >/dev/null || { echo "build failed"; exit 1; }
rm -rf "$OUT" && mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
FILTER=${BENCH_FILTER:-.}
ROUNDS=${BENCH_ROUNDS:-3}
STOPPED=()  # the runs whose program did not end well
run() {  # program, output name, filter, rounds
    echo "running $1 ($3)" >&2
    "$BUILD/bench/$1" --benchmark_filter="$3" --benchmark_format=console \
        --benchmark_repetitions="$4" --benchmark_enable_random_interleaving=true \
        --benchmark_out="$OUT/$2.json" --benchmark_out_format=json >"$OUT/$2.log" 2>&1
    local rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "  $1 stopped (exit $rc): see $OUT/$2.log" >&2
        STOPPED+=("$2 (exit $rc)")
    fi
}
for p in "${PROGRAMS[@]}"; do
    if [ "$p" = bench_dxf ]; then
        run "$p" "$p" "BM_DxfImport" "$ROUNDS"
        # Each size of the side by side in a fresh process (no size reads on a heap the
        # previous one warmed), the sizes in turn, round after round.
        for r in $(seq "$ROUNDS"); do
            for n in 10000 100000 1000000; do run "$p" "${p}_side_${n}_$r" "BM_DxfSideBySide/$n\$" 1; done
        done
        continue
    fi
    run "$p" "$p" "$FILTER" "$ROUNDS"
done
/usr/bin/python3 - "$OUT" <<'PY'
import glob, json, math, os, re, statistics, sys

RED, GREEN, END = "\033[31m", "\033[32m", "\033[0m"
if not sys.stdout.isatty():
    RED = GREEN = END = ""
KMAX = 1.15
# The growth goal covers the steps from this size up (a family stopping below it: its
# last step). Steps below are shown, not judged: a millisecond's noise moves them most.
KFROM = 10000
# Goals of the ratios ours / peer, by family name and counter, at every size or at the
# one size a goal names (the first full redraw: of a million segments).
GOALS = [
    (r"^BM_JobOpenVsDxf", "ratio", 1.0, None),
    (r"^BM_JobSaveVsWrite", "ratio", 1.5, None),
    (r"^BM_TextPocketNcExport", "ratio", 2.0, None),
    (r"^BM_ExportNc", "ratio", 2.0, None),
    (r"^BM_Offset", "ratio", 1.0, None),
    (r"^BM_RegionOffset", "ratio", 1.0, None),
    (r"^BM_Redraw/", "first_ratio", 1.5, 1000000),
    (r"^BM_TextPocketMeanderQt", "ratio", 1.3, 1000),
]
RATIOS = ["ratio", "ours/dxflib", "first_ratio", "zoom_ratio", "move_ratio", "move_per_build"]
PEERS = ["dxf_ms", "write_ms", "floor_ms", "clip_ms", "clipper_ms", "first_floor_ms", "headless_ms"]
# Ratios of two times a case reports (numerator, denominator; None: our time, the
# peer's): over rounds, the best of the one over the best of the other.
PAIRS = {"ratio": (None, None), "ours/dxflib": (None, None), "first_ratio": ("first_ms", "first_floor_ms")}

runs = {}  # family -> size -> one dict per round
errors = set()
for f in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    try:
        data = json.load(open(f))
    except Exception:
        continue
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            errors.add(f"{b['name']}: {b.get('error_message')}")
            continue
        if b.get("run_type") != "iteration":
            continue
        parts = b["name"].split("/")
        args = [p for p in parts[1:] if re.fullmatch(r"\d+", p)]
        rest = [p for p in parts[1:] if not re.fullmatch(r"\d+", p) and p not in ("manual_time", "real_time")]
        size = max((int(a) for a in args), default=0)
        key_args = [a if int(a) != size else "N" for a in args]
        family = "/".join([parts[0]] + key_args + rest)
        if b.get("label"):
            family += " [" + b["label"].replace(" (Clipper not run: its quadratic case)", "") + "]"
        unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        ours = b.get("ours_ms", b["real_time"] * unit)
        if "ours_s" in b:
            ours = b["ours_s"] * 1e3
        peer = next((b[p] for p in PEERS if p in b), b.get("dxflib_s", 0) * 1e3 or None)
        runs.setdefault(family, {}).setdefault(size, []).append(dict(b, _ours=ours, _peer=peer))

def merge(reps):
    """One row of a case's rounds: best times, ratios of best times, counts of all."""
    ours = min(r["_ours"] for r in reps)
    peers = [r["_peer"] for r in reps if r["_peer"]]
    peer = min(peers) if len(peers) == len(reps) else None
    ratios = {}
    for name in RATIOS:
        vals = [r[name] for r in reps if r.get(name)]
        if len(vals) != len(reps):
            continue
        num, den = PAIRS.get(name, (False, False))
        if num is None:
            a = [r["_ours"] for r in reps]
            d = [r["_peer"] or 0 for r in reps]
        elif num:
            a = [r.get(num, 0) for r in reps]
            d = [r.get(den, 0) for r in reps]
        # Only where every round's ratio is that quotient; otherwise the middle round's.
        if num is not False and all(x > 0 for x in d) and all(abs(v - x / y) <= 1e-3 * v for v, x, y in zip(vals, a, d)):
            ratios[name] = min(a) / min(d)
        else:
            ratios[name] = statistics.median(vals)
    extra = {
        "reference": any(r.get("reference") for r in reps),
        "loops_differ": [(int(r["loops"]), int(r["clip_loops"])) for r in reps
                         if r.get("loops_equal") == 0 or ("clip_loops" in r and r["clip_loops"] != r.get("loops"))],
    }
    return ours, peer, ratios, extra, len(reps)

def goal_of(family, counter, size):
    for pat, c, g, at in GOALS:
        if c == counter and re.search(pat, family) and at in (None, size):
            return g
    return None

for e in sorted(errors):
    print(f"{RED}{e}{END}")
reds = 0
print(f"{'family':58} {'size':>8} {'ours ms':>10} {'peer ms':>10}  {'ratio (goal)':24} {'k':>7}")
for family in sorted(runs):
    sizes = sorted(runs[family])
    # The steps the growth goal judges: from KFROM up, or the last one below.
    judged_from = min(KFROM, sizes[-2]) if len(sizes) >= 2 else KFROM
    prev = None
    for size in sizes:
        ours, peer, ratios, extra, n = merge(runs[family][size])
        cells = []
        for r, v in ratios.items():
            g = goal_of(family, r, size)
            text = f"{r}={v:.2f}" + (f" (<={g})" if g else "")
            if g and v > g:
                text, reds = f"{RED}{text}{END}", reds + 1
            cells.append(text)
        if extra["loops_differ"]:
            ours_l, clip_l = extra["loops_differ"][0]
            cells.append(f"{RED}loops {ours_l} vs {clip_l}{END}")
            reds += 1
        k = ""
        if prev and prev[0] > 0 and size > prev[0] and prev[1] > 0 and ours > 0:
            kv = math.log(ours / prev[1]) / math.log(size / prev[0])
            k = f"{kv:6.3f}"  # three places: a red 1.15 would read as within the goal
            # A reference run (the plain algorithm a result is checked against, quadratic
            # by design) shows its growth but is no goal of ours.
            if kv > KMAX and not extra["reference"]:
                if prev[0] >= judged_from:
                    k, reds = f"{RED}{k}{END}", reds + 1
                else:
                    k += "*"
        peer_text = f"{peer:10.3f}" if peer else f"{'':10}"
        print(f"{family[:58]:58} {size:8d} {ours:10.3f} {peer_text}  {' '.join(cells):24} {k:>7}")
        prev = (size, ours)
print(f"\nTimes: the best of each case's rounds. k*: above {KMAX} on a step below {KFROM}, which the growth goal")
print("does not cover.")
print(f"{reds} red mark(s): growth exponent above {KMAX} or a ratio above its goal.")
PY
# A program that stopped measured nothing after the point it stopped: its figures above
# are not all there, and the run fails.
if [ "${#STOPPED[@]}" -gt 0 ]; then
    echo "FAILED: ${#STOPPED[@]} benchmark run(s) stopped before their end: ${STOPPED[*]}" >&2
    exit 1
fi
