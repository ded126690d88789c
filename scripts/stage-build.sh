#!/usr/bin/env bash
# stage-build.sh DIR  makes DIR a fresh copy of what node-gyp needs to build
# the addon. node-gyp always builds into ./build, so the builds for other
# processors, compilers or the prebuilds run in such a copy, and the source
# build in build/ stays as it is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"
rm -rf "$dir"
mkdir -p "$dir/node_modules" "$dir/scripts"
cp -R "$root/binding.gyp" "$root/package.json" "$root/src" "$dir/"
cp "$root/scripts/build.js" "$root/scripts/sources.js" "$dir/scripts/"
cp -R "$root/node_modules/node-addon-api" "$dir/node_modules/"
