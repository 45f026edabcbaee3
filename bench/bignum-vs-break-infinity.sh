#!/usr/bin/env bash
# Compares the game's big-number amounts with break_infinity.js, the usual big-number library of
# idle games, on the same operation mix and the same inputs, in one run. Prints one row per operation
# (our operations per second, theirs, and the ratio) and, as its last line, "min ratio: X": the lowest
# of our speed over theirs across the operations.
#
#     bench/bignum-vs-break-infinity.sh [build folder]     (default: build/release)
#
# break_infinity.js is installed from the npm registry into a temporary folder that is removed on
# exit. Our side is tools/bignum_runner.cpp, built in the given folder (configured as a Release build
# when the folder is new). The two sides take turns for ROUNDS rounds, measuring every operation for
# SECONDS_PER_OP seconds a round, and each keeps its best round, so that a moment of load on the
# machine does not decide a figure. Many short rounds rather than a few long ones: on a shared
# machine one side can meet a slow stretch of a second or more, which five rounds did not always
# outlast.
# Environment: SECONDS_PER_OP (0.1), ROUNDS (15), BREAK_INFINITY_VERSION (2.2.0).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build/release}"
SECONDS_PER_OP="${SECONDS_PER_OP:-0.1}"
ROUNDS="${ROUNDS:-15}"
BREAK_INFINITY_VERSION="${BREAK_INFINITY_VERSION:-2.2.0}"

fail() {
    echo "bignum-vs-break-infinity: $*" >&2
    exit 1
}

for tool in node npm cmake; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
done
[[ "$SECONDS_PER_OP" =~ ^[0-9]*\.?[0-9]+$ ]] || fail "SECONDS_PER_OP must be a positive number"
[[ "$ROUNDS" =~ ^[1-9][0-9]*$ ]] || fail "ROUNDS must be a whole number from 1"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/bignum-vs-break-infinity.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
trap 'exit 130' INT TERM

# Our side.
if [[ ! -f "$BUILD/CMakeCache.txt" ]]; then
    echo "configuring a Release build in $BUILD" >&2
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
fi
BUILD_TYPE="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD/CMakeCache.txt")"
if [[ "$BUILD_TYPE" != "Release" ]]; then
    echo "note: $BUILD is a '$BUILD_TYPE' build; the figures mean most from a Release build" >&2
fi
cmake --build "$BUILD" --target bignum_runner >&2
RUNNER="$BUILD/bignum_runner"
[[ -x "$RUNNER" ]] || fail "$RUNNER was not built"

# Their side.
npm install --prefix "$WORK" --no-audit --no-fund --no-save --silent \
    "break_infinity.js@$BREAK_INFINITY_VERSION" >&2 || fail "cannot install break_infinity.js from npm"

# The same inputs as tools/bignum_runner.cpp: 4096 pairs from the same generator (enough distinct
# values that neither side's figures come from a cache of recent texts), the same operations, the
# same way of timing (batches of 4096 until the time is up, after a warm-up).
cat >"$WORK/run.js" <<'EOF'
'use strict';
const Decimal = require('break_infinity.js');
const PAIRS = 4096;
const BATCH = 4096;
const seconds = Number(process.argv[2]);
const rounds = Number(process.argv[3]);

let state = 12345;
function next() {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state;
}
const a = [];
const b = [];
for (let i = 0; i < 2 * PAIRS; ++i) {
    const tier = next() % 21;
    const mantissa = 1 + (next() % 998000) / 1000;
    (i % 2 === 0 ? a : b).push(Decimal.fromMantissaExponent(mantissa, 3 * tier));
}

// Every result is added to a local sum, handed to the sink once per measurement (as on our side): a
// decimal sink for amounts, a whole-number one (kept to 32 bits) for answers and lengths.
let sink = 0;
let count = 0;
function measure(time, op, whole) {
    const start = process.hrtime.bigint();
    let done = 0;
    let elapsed = 0;
    let sum = 0;
    do {
        if (whole) {
            for (let i = 0; i < BATCH; ++i) {
                sum = (sum + op(i % PAIRS)) | 0;
            }
        } else {
            for (let i = 0; i < BATCH; ++i) {
                sum += op(i % PAIRS);
            }
        }
        done += BATCH;
        elapsed = Number(process.hrtime.bigint() - start) / 1e9;
    } while (elapsed < time);
    if (whole) {
        count = (count + sum) | 0;
    } else {
        sink += sum;
    }
    return done / elapsed;
}

const ops = [
    ['add', (i) => a[i].add(b[i]).mantissa, false],
    ['sub', (i) => a[i].sub(b[i]).mantissa, false],
    ['mul', (i) => a[i].mul(1.75).mantissa, false],
    ['div', (i) => a[i].div(b[i]).mantissa, false],
    ['compare', (i) => (a[i].lt(b[i]) ? 1 : 0), true],
    ['text', (i) => a[i].toString().length, true],
];
const best = ops.map(() => 0);
for (const [, op, whole] of ops) {
    measure(Math.min(0.1, seconds), op, whole); // warm-up: the compiler settles on its fastest code
}
for (let round = 0; round < rounds; ++round) {
    ops.forEach(([, op, whole], k) => {
        best[k] = Math.max(best[k], measure(seconds, op, whole));
    });
}
ops.forEach(([name], k) => console.log(`${name} ${Math.round(best[k])}`));
console.error(`checksum ${sink} ${count}`);
EOF

# The two sides take turns, round after round, so that both meet the same moments of load; each
# operation keeps its best round on each side.
: >"$WORK/ours.txt"
: >"$WORK/theirs.txt"
for ((round = 1; round <= ROUNDS; ++round)); do
    "$RUNNER" "$SECONDS_PER_OP" 1 >>"$WORK/ours.txt" 2>/dev/null || fail "bignum_runner failed"
    node "$WORK/run.js" "$SECONDS_PER_OP" 1 >>"$WORK/theirs.txt" 2>/dev/null || fail "the break_infinity.js runner failed"
done

awk -v version="$BREAK_INFINITY_VERSION" '
    NR == FNR {
        if (!($1 in ours)) {
            order[++count] = $1
        }
        if ($2 > ours[$1]) {
            ours[$1] = $2
        }
        next
    }
    { if ($2 > theirs[$1]) theirs[$1] = $2 }
    END {
        printf "%-10s %16s %22s %8s\n", "operation", "cakeshop op/s", "break_infinity " version " op/s", "ratio"
        min = -1
        for (i = 1; i <= count; ++i) {
            op = order[i]
            if (!(op in theirs) || theirs[op] <= 0) {
                print "missing result for " op > "/dev/stderr"
                exit 1
            }
            ratio = ours[op] / theirs[op]
            printf "%-10s %16.0f %22.0f %8.2f\n", op, ours[op], theirs[op], ratio
            if (min < 0 || ratio < min) {
                min = ratio
            }
        }
        if (count == 0) {
            print "no results" > "/dev/stderr"
            exit 1
        }
        printf "min ratio: %.2f\n", min
    }
' "$WORK/ours.txt" "$WORK/theirs.txt"
