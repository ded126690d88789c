#!/usr/bin/env bash
# What an Android build needs, as far as a Linux machine can check it (there
# is no Android NDK or device here): binding.gyp configures with OS=android
# against the Node.js headers, and the addon built from source by clang++
# against libc++, the standard library of Android builds, passes the whole
# test suite. Both run in build-libcxx/, so build/ stays as it is.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/ensure-packages.sh clang++=clang
llvm="$(dirname "$(dirname "$(readlink -f "$(command -v clang++)")")")"
bash scripts/ensure-packages.sh "$llvm/include/c++/v1/vector=libc++-${llvm##*llvm-}-dev" \
  "$llvm/lib/libc++abi.so=libc++abi-${llvm##*llvm-}-dev"

stage="$root/build-libcxx"
bash scripts/stage-build.sh "$stage"
nodedir="$(node -p 'require("path").resolve(process.execPath, "../..")')"
echo "== android: node-gyp configure -DOS=android"
(cd "$stage" && node "$root/node_modules/node-gyp/bin/node-gyp.js" configure --nodedir="$nodedir" --loglevel=warn -- -DOS=android >configure.log 2>&1) ||
  { cat "$stage/configure.log" >&2; exit 1; }
grep -q -- '-llog' "$stage/build/edgar_xml.target.mk" || { echo "android: the configured build does not link Android's liblog" >&2; exit 1; }

echo "== libc++: building with clang++ -stdlib=libc++"
(cd "$stage" && CC=clang CXX="clang++ -stdlib=libc++" LINK="clang++ -stdlib=libc++" JOBS=max \
  npm_config_node_gyp="$root/node_modules/node-gyp/bin/node-gyp.js" node scripts/build.js --loglevel=warn >build.log 2>&1) ||
  { cat "$stage/build.log" >&2; exit 1; }
addon="$stage/build/Release/edgar_xml.node"
readelf -d "$addon" | grep -q 'NEEDED.*libc++' || { echo "libc++: $addon is not linked against libc++" >&2; exit 1; }
echo "== libc++: the suite against $(realpath --relative-to="$root" "$addon")"
EDGAR_XML_ADDON="$addon" node --test test/*.test.js
