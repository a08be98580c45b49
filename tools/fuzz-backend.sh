#!/usr/bin/env bash
# Fuzzes the back-end's JSON reading (requests and replies) with libFuzzer
# under AddressSanitizer and UndefinedBehaviorSanitizer.
# Usage: tools/fuzz-backend.sh [SECONDS]   (default 60; needs clang)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build-fuzz
mkdir -p "$out/corpus-wire"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I. \
  backend/fuzz/WireFormatFuzz.cpp backend/core/WireFormat.cpp backend/wire/ServiceError.cpp \
  backend/core/InputRules.cpp -o "$out/wire_fuzz"
# Seeds: one well-formed body of each request.
printf '%s' '{"title":"","username":"rider1","password":"secret1","requireEmail":false}' > "$out/corpus-wire/register"
printf '%s' '{"statistics":[{"name":"level1","value":-4520}]}' > "$out/corpus-wire/statistics"
printf '%s' '{"data":{"coin":"250"}}' > "$out/corpus-wire/data"
printf '%s' '{"entries":[{"position":0,"playerId":"AB","displayName":"x","value":-1}]}' > "$out/corpus-wire/board"
"$out/wire_fuzz" -max_total_time="$seconds" -max_len=4096 "$out/corpus-wire"
