#!/usr/bin/env bash
# Installs the Debian packages the build needs, when some are missing.
# Usage: tools/deps.sh run|test
#   run:  tools/packages/*.txt except *.test.txt (build and play)
#   test: every tools/packages/*.txt (also what the tests need)
# As root it runs apt-get; otherwise it prints the command and exits 2.
set -euo pipefail
mode=${1:-run}
here=$(cd "$(dirname "$0")" && pwd)

lists=()
for f in "$here"/packages/*.txt; do
  case "$f" in
    *.test.txt) [ "$mode" = test ] && lists+=("$f") ;;
    *) lists+=("$f") ;;
  esac
done
wanted=$(sed -e 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)

missing=()
for p in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing ${#missing[@]} Debian packages: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  # A minimal Debian has no sudo: then the same command is for a root shell.
  install="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  if command -v sudo >/dev/null; then
    echo "These Debian packages are missing. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  else
    echo "These Debian packages are missing. Install them as root (su -) with:" >&2
    echo "  $install" >&2
  fi
  exit 2
fi
