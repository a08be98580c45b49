#!/bin/sh
# Makes the countdown's spoken clips (assets/sounds/countdown_*.wav) with
# Debian's espeak-ng and sox: a clear announcer voice, silence trimmed,
# peaks at -1 dBFS, 22050 Hz mono 16-bit. The clips are shipped, so the
# game needs neither tool; run this again only to change the voice.
set -eu
out="${1:-$(dirname "$0")/../assets/sounds}"
voice="${MOTO_VOICE:-en-us+m3}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
say() { # name text speed pitch
  espeak-ng -v "$voice" -s "$3" -p "$4" -a 180 -w "$tmp/$1.raw.wav" "$2"
  sox "$tmp/$1.raw.wav" -r 22050 -c 1 -b 16 "$out/countdown_$1.wav" \
    silence 1 0.01 1% reverse silence 1 0.01 1% reverse \
    gain -6 bass +3 treble +2 norm -1
}
mkdir -p "$out"
say three "three" 150 40
say two "two" 150 40
say one "one" 150 40
say go "go!" 130 60
