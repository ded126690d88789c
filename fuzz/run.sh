#!/usr/bin/env bash
# Fuzzing for CI and by hand: builds the libFuzzer harnesses (clang with
# address and undefined-behaviour sanitizers), runs each for a bounded time
# on the seed corpus, then runs the differential check against saxes.
#   FUZZ_SECONDS   seconds for the XML reader's and the filing readers'
#                  harnesses each (default 35); the ownership, XBRL,
#                  conversion and JSON writer harnesses and the XML reader's
#                  scalar build get a third of it each
#   DIFF_COUNT     documents for the differential check (default 3000)
#   DIFF_SEED      its seed (default: a new one each day, printed)
# Exits non-zero on a crash, a sanitizer report or a disagreement; crash
# inputs are left in fuzz/out/crashes.
set -euo pipefail
cd "$(dirname "$0")"

seconds=${FUZZ_SECONDS:-35}
count=${DIFF_COUNT:-3000}
seed=${DIFF_SEED:-$(date -u +%Y%m%d)}

probe() {
  printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' >out/probe.cpp
  clang++ -fsanitize=fuzzer,address,undefined out/probe.cpp -o out/probe >/dev/null 2>&1
}

mkdir -p out/crashes
if ! command -v clang++ >/dev/null || ! probe; then
  echo "== installing clang and its fuzzing runtime"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq clang >/dev/null
  probe || apt-get install -y -qq libclang-rt-dev >/dev/null || true
  probe || { echo "clang cannot build libFuzzer harnesses here" >&2; exit 1; }
fi

echo "== building the fuzz harnesses"
make -s fuzzers

echo "== seed corpus"
rm -rf out/seeds
node lib/write_seeds.js out/seeds

status=0
short=$(( (seconds + 2) / 3 ))
for run in xml_reader_fuzzer:$seconds xml_reader_scalar_fuzzer:$short filing_readers_fuzzer:$seconds ownership_fuzz:$short xbrl_fuzz:$short \
    transcode_fuzzer:$short transcode_portable_fuzzer:$short json_writer_fuzzer:$short; do
  h=${run%%:*}
  t=${run##*:}
  echo "== $h for ${t}s"
  mkdir -p "out/corpus-$h"
  if ! "build/$h" "out/corpus-$h" out/seeds -dict=xml.dict -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
      -max_total_time="$t" -print_final_stats=1 -artifact_prefix=out/crashes/ >"out/$h.log" 2>&1; then
    echo "$h FAILED:" >&2
    tail -60 "out/$h.log" >&2
    status=1
  fi
  grep -E '^stat::number_of_executed_units|^Done|^#[0-9]+.*DONE' "out/$h.log" | tail -2 || true
done

echo "== differential check against saxes (seed $seed)"
node diff.js --count "$count" --seed "$seed" --save out/diff || status=1

exit $status
