#!/usr/bin/env bash
# Makes the prebuilt addons that the package ships, with prebuildify:
# prebuilds/linux-x64/node.napi.glibc.node and prebuilds/linux-arm64/... (the
# arm64 one cross-built with Debian's aarch64 g++), stripped. One Node-API
# build serves every Node.js version. Each build runs in a staging copy under
# build-prebuild/.
#
#   scripts/prebuilds.sh [ARCH...]   default: the host's and, on x64, arm64
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
host_arch="$(node -p process.arch)"
if [ $# -gt 0 ]; then archs=("$@")
elif [ "$host_arch" = x64 ]; then archs=(x64 arm64)
else archs=("$host_arch")
fi
[ "$(node -p process.platform)" = linux ] || { echo "prebuild: only Linux prebuilds are made here" >&2; exit 1; }

# The Node-API headers are the same for every version and processor: those of
# the running Node.js (in /usr for Debian's), so node-gyp downloads nothing.
nodedir="$(node -p 'require("path").resolve(process.execPath, "../..")')"
[ -f "$nodedir/include/node/common.gypi" ] || { echo "prebuild: no Node.js headers under $nodedir/include/node" >&2; exit 1; }

for arch in "${archs[@]}"; do
  stage="$root/build-prebuild/$arch"
  rm -rf "prebuilds/linux-$arch"
  bash scripts/stage-build.sh "$stage"
  env=(npm_config_nodedir="$nodedir")
  strip_bin=strip
  if [ "$arch" != "$host_arch" ]; then
    [ "$arch" = arm64 ] && [ "$host_arch" = x64 ] || { echo "prebuild: cannot cross-build $arch on $host_arch" >&2; exit 1; }
    bash scripts/ensure-packages.sh aarch64-linux-gnu-g++=g++-aarch64-linux-gnu
    env+=(CC=aarch64-linux-gnu-gcc CXX=aarch64-linux-gnu-g++ LINK=aarch64-linux-gnu-g++ AR=aarch64-linux-gnu-ar)
    strip_bin=aarch64-linux-gnu-strip
  fi
  echo "== prebuild: linux-$arch"
  env "${env[@]}" JOBS=max npm_config_loglevel=warn node node_modules/prebuildify/bin.js \
    --napi --name node.napi --tag-libc --strip --strip-bin "$strip_bin" --arch "$arch" \
    --node-gyp "$root/node_modules/.bin/node-gyp" --cwd "$stage" --out "$root"
done
# The newest symbol versions each one needs decide the oldest Linux it loads on.
for f in prebuilds/*/*.node; do
  needs="$(objdump -T "$f" | grep -oE 'GLIBC(XX)?_[0-9.]+' | sort -uV | awk -F_ '{v[$1] = $0} END {print v["GLIBC"] ", " v["GLIBCXX"]}')"
  printf '%s: %s bytes, needs %s\n' "$f" "$(stat -c %s "$f")" "$needs"
done
