#!/usr/bin/env bash
# Pictures of the menu for docs/: the main menu, the career level menu, the settings page and the
# garage (on the second bike, not owned, its price shown) in
# English and Arabic, each from a data folder whose preferences hold the
# language ("dil" 3 English, 6 Arabic). Needs a display (xvfb-run -a).
set -euo pipefail
cd "$(dirname "$0")/.."
game=${MOTO_GAME:-build/motocross}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait-scene menu1 20\nwait 2\npress Canvas/optionsButton\nwait 100000\n' >"$work/settings.txt"
printf 'wait-scene menu1 20\nwait 2\npress Canvas/singleRaceButton\nwait 60\npress Canvas/careerPanel/card/levelPage1/level1\nwait 100000\n' >"$work/levels.txt"
printf 'wait-scene menu1 20\nwait 2\npress Canvas/garageButton\nwait 30\npress Canvas/garagePanel/motorSecMenu/sagOkMtrBtn\nwait 100000\n' >"$work/garage.txt"
for lang in en:3 ar:6; do
  name=${lang%%:*}
  dir="$work/$name"
  mkdir -p "$dir"
  printf '{"version": 1, "int": {"ilkBas": 1, "dil": %s}, "float": {"sens": 0.5}, "string": {"playerName": "Player"}}\n' \
    "${lang##*:}" >"$dir/prefs.json"
  "$game" --data-dir "$dir" --screenshot "docs/menu_$name.png" --frames 40
  # The script outlasts the run on purpose (the picture is taken at frame
  # 120), so its "stopped early" status is expected here.
  "$game" --data-dir "$dir" --script "$work/settings.txt" --screenshot "docs/settings_$name.png" --frames 120 || true
  [ -s "docs/settings_$name.png" ]
  "$game" --data-dir "$dir" --script "$work/levels.txt" --screenshot "docs/levels_$name.png" --frames 120 || true
  [ -s "docs/levels_$name.png" ]
  "$game" --data-dir "$dir" --script "$work/garage.txt" --screenshot "docs/garage_$name.png" --frames 200 || true
  [ -s "docs/garage_$name.png" ]
done
