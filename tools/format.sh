#!/usr/bin/env bash
# Formats our C++ (src/, backend/, tests/, bench/) with the repository's
# .clang-format. Usage: tools/format.sh [--check] [ROOT]
#   (none)   rewrites every unformatted file in place
#   --check  changes nothing; lists the unformatted files and exits 1 if any
# ROOT defaults to the checkout this script sits in. Tables that read better
# one row to a line sit between `// clang-format off` and `// clang-format on`.
set -euo pipefail
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
command -v clang-format >/dev/null || {
  echo "format: clang-format is not installed (Debian package clang-format)" >&2
  exit 2
}
dirs=()
for d in src backend tests bench; do [ -d "$d" ] && dirs+=("$d"); done
[ ${#dirs[@]} -gt 0 ] || { echo "format: no src/, backend/, tests/ or bench/ under $root" >&2; exit 2; }
list() { find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' \) -print0 | sort -z; }
jobs=$(nproc)

if [ "$check" = 0 ]; then
  list | xargs -0 -r -n 16 -P "$jobs" clang-format -i
  exit 0
fi
# A broken .clang-format would make every file look unformatted.
clang-format --dump-config >/dev/null || { echo "format: clang-format cannot read .clang-format" >&2; exit 2; }
# One line per unformatted file (clang-format itself names every offending
# line, which says little more than the file name does).
bad=$(list | xargs -0 -r -n 16 -P "$jobs" sh -c \
  'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh | sort)
if [ -n "$bad" ]; then
  echo "These files are not formatted (run tools/format.sh, or clang-format -i FILE):"
  printf '%s\n' "$bad" | sed 's/^/  /'
  exit 1
fi
echo "format: every file is formatted"
