#!/usr/bin/env bash
# Compiles every C++ source under src/ with each compiler the module must
# build with: g++ and clang++ for the host, and both for 64-bit Arm Linux,
# where plain char is unsigned. Warnings are errors, as in the addon build.
# Also rejects code that only one processor family can run.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/ensure-packages.sh g++=g++ clang++=clang aarch64-linux-gnu-g++=g++-aarch64-linux-gnu

napi_include="$(node -p "require('node-addon-api').include_dir")"
# The flags of binding.gyp, -O3 included: some warnings depend on the optimizer.
build_flags=(-std=c++20 -Wall -Wextra -Werror -O3 -fexceptions
  -DNAPI_VERSION=8 -DNAPI_DISABLE_CPP_EXCEPTIONS -DNODE_ADDON_API_DISABLE_DEPRECATED
  -I"$napi_include" -I/usr/include/node -Isrc)
# Plain char: -Wall's -Wchar-subscripts catches tables indexed by a char, and
# the aarch64 g++'s -Wtype-limits catches tests that only hold for signed
# char. Alignment: g++'s -Wcast-align=strict rejects casts of a char pointer
# to a wider type, loads that fault or slow down where unaligned access is not
# free (clang's -Wcast-align stays silent on x86 and aarch64). Node's and
# node-addon-api's headers are system headers in that pass, since
# node-addon-api's DataView does such casts itself.
align_flags=(-std=c++20 -Werror -fsyntax-only
  -DNAPI_VERSION=8 -DNAPI_DISABLE_CPP_EXCEPTIONS -DNODE_ADDON_API_DISABLE_DEPRECATED
  -isystem "$napi_include" -isystem /usr/include/node -Isrc)

# label|command|extra flags
checks=(
  "g++|g++|${build_flags[*]}"
  "clang++|clang++|${build_flags[*]}"
  "aarch64 g++|aarch64-linux-gnu-g++|${build_flags[*]}"
  "aarch64 clang++|clang++ --target=aarch64-linux-gnu|${build_flags[*]}"
  "alignment g++|g++|${align_flags[*]} -Wcast-align=strict"
)

mapfile -t sources < <(find src -name '*.cpp' | sort)
[ ${#sources[@]} -gt 0 ] || { echo "no sources under src/" >&2; exit 1; }

failed=0

# Portability: nothing tied to one processor family.
if grep -nE '#[[:space:]]*include[[:space:]]*<([a-z]*intrin\.h|cpuid\.h|ranges)>|\b(__asm__|asm)[[:space:]]*(volatile[[:space:]]*)?\(|__builtin_ia32_|_mm_[a-z]' \
  -r src --include='*.cpp' --include='*.h'; then
  echo "FAIL portability: x86 intrinsics, inline assembly or <ranges> (clang 14 cannot compile libstdc++ 12's) above" >&2
  failed=1
fi

for entry in "${checks[@]}"; do
  IFS='|' read -r label command flags <<<"$entry"
  read -r -a cxx <<<"$command"
  read -r -a flags <<<"$flags"
  if ! command -v "${cxx[0]}" >/dev/null; then
    echo "FAIL $label: ${cxx[0]} not found" >&2
    failed=1
    continue
  fi
  start=$SECONDS
  # One compiler process per source, on all cores.
  if printf '%s\0' "${sources[@]}" | xargs -0 -n 1 -P "$(nproc)" "${cxx[@]}" "${flags[@]}" -c -o /dev/null; then
    echo "ok   $label: ${#sources[@]} sources ($((SECONDS - start)) s)"
  else
    echo "FAIL $label" >&2
    failed=1
  fi
done
exit "$failed"
