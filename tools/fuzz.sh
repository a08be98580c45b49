#!/usr/bin/env bash
# Runs one of the parsers' fuzzers for longer than the test suite's few
# seconds, over its seeds and the inputs earlier runs kept in build/fuzz/.
# Usage: tools/fuzz.sh TARGET [SECONDS [FORKS]]   (TARGET: catalogue,
# level_file, items, prefs, leaderboard_cache, command_line, ui_script,
# replay_file, nrbf; default 600 s on one process; FORKS > 1 runs that many
# child processes on the one corpus and goes on past each finding)
# A finding is written as build/fuzz/TARGET-crash-* (-timeout-*, -leak-*,
# -oom-*); reproduce it with build/fuzz_TARGET FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
target=${1#fuzz_}
seconds=${2:-600}
forks=${3:-1}
tools/build.sh --target "fuzz_$target" >/dev/null
seeds=tests/progress/corpus
[ -f "build/fuzz/fuzz_$target.seeds" ] && seeds=$(cat "build/fuzz/fuzz_$target.seeds")
scratch=build/fuzz/fuzz_$target
mkdir -p "$scratch"
parallel=()
[ "$forks" -gt 1 ] && parallel=(-fork="$forks" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
exec "build/fuzz_$target" "${parallel[@]}" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -print_final_stats=1 \
  -artifact_prefix="build/fuzz/$target-" "$scratch" "$seeds"
