#!/usr/bin/env bash
# Compiles every C++ source under src/ with each compiler the module must
# build with: g++ and clang++ for the host, and both for 64-bit Arm Linux,
# where plain char is unsigned; clang++ also with libc++, the standard library
# of Android builds. Warnings are errors, as in the addon build.
# Also rejects code that only one processor family can run.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/ensure-packages.sh g++=g++ clang++=clang aarch64-linux-gnu-g++=g++-aarch64-linux-gnu
# libc++, the standard library of Android's clang, for the clang installed.
llvm="$(dirname "$(dirname "$(readlink -f "$(command -v clang++)")")")"
bash scripts/ensure-packages.sh "$llvm/include/c++/v1/vector=libc++-${llvm##*llvm-}-dev"

napi_include="$(node -p "require('node-addon-api').include_dir")"
# The flags of binding.gyp, -O3 included: some warnings depend on the optimizer.
build_flags=(-std=c++20 -Wall -Wextra -Werror -O3 -fexceptions
  -DNAPI_VERSION=8 -DNAPI_DISABLE_CPP_EXCEPTIONS -DNODE_ADDON_API_DISABLE_DEPRECATED
  -I"$napi_include" -I/usr/include/node -Isrc)
# Plain char: -Wall's -Wchar-subscripts catches built-in arrays indexed by a
# char, and the aarch64 g++'s -Wtype-limits tests that only hold for signed
# char. The portability pass below also catches a char turned into an index or
# size (std::array, std::vector, string offsets), which is huge on x64 for a
# byte >= 0x80, and casts of a char pointer to a wider type: loads that fault
# or slow down where unaligned access is not free (clang's -Wcast-align stays
# silent on x86 and aarch64). There, Node's and node-addon-api's headers are
# system headers: node-addon-api's DataView does such casts itself.
port_flags=(-std=c++20 -O0 -Werror -Wcast-align=strict -Wsign-conversion -Wno-error=sign-conversion
  -DNAPI_VERSION=8 -DNAPI_DISABLE_CPP_EXCEPTIONS -DNODE_ADDON_API_DISABLE_DEPRECATED
  -isystem "$napi_include" -isystem /usr/include/node -Isrc)

# label|command
compilers=(
  "g++|g++"
  "clang++|clang++"
  "aarch64 g++|aarch64-linux-gnu-g++"
  "aarch64 clang++|clang++ --target=aarch64-linux-gnu"
  "clang++ libc++|clang++ -stdlib=libc++"
  "aarch64 clang++ libc++|clang++ --target=aarch64-linux-gnu -stdlib=libc++"
)

mapfile -t sources < <(find src -name '*.cpp' | sort)
[ ${#sources[@]} -gt 0 ] || { echo "no sources under src/" >&2; exit 1; }

failed=0

# Portability: nothing tied to one processor family, except the XML reader's
# block scans, which hold an SSE2 and a NEON form beside a portable one
# (each tested: the portable one with EDGAR_XML_SCALAR, NEON under qemu).
if grep -nE '#[[:space:]]*include[[:space:]]*<([a-z]*intrin\.h|cpuid\.h|ranges)>|\b(__asm__|asm)[[:space:]]*(volatile[[:space:]]*)?\(|__builtin_ia32_|_mm_[a-z]' \
  -r src --include='*.cpp' --include='*.h' --exclude=blocks.h; then
  echo "FAIL portability: x86 intrinsics, inline assembly or <ranges> (clang 14 cannot compile libstdc++ 12's) above" >&2
  failed=1
fi

for entry in "${compilers[@]}"; do
  IFS='|' read -r label command <<<"$entry"
  read -r -a cxx <<<"$command"
  if ! command -v "${cxx[0]}" >/dev/null; then
    echo "FAIL $label: ${cxx[0]} not found" >&2
    failed=1
    continue
  fi
  # clang's warnings all come from its front end; g++ needs code generation
  # for some (-Wmaybe-uninitialized).
  mode=(-c -o /dev/null)
  [[ "${cxx[0]}" != clang* ]] || mode=(-fsyntax-only)
  start=$SECONDS
  # One compiler process per source, on all cores.
  if printf '%s\0' "${sources[@]}" | xargs -0 -n 1 -P "$(nproc)" "${cxx[@]}" "${build_flags[@]}" "${mode[@]}"; then
    echo "ok   $label: ${#sources[@]} sources ($((SECONDS - start)) s)"
  else
    echo "FAIL $label" >&2
    failed=1
  fi
done

# Portability pass: -Wsign-conversion reports every sign change; only those
# from plain char fail here.
start=$SECONDS
log="$(mktemp)"
if ! printf '%s\0' "${sources[@]}" |
  LC_ALL=C xargs -0 -n 1 -P "$(nproc)" g++ "${port_flags[@]}" -c -o /dev/null 2>"$log"; then
  cat "$log" >&2
  echo "FAIL portability g++ (a cast that raises alignment, or see above)" >&2
  failed=1
elif grep -E "from ('(const )?char'|'[^']*' \{aka '(const )?char'\}) may change the sign" "$log" >&2; then
  echo "FAIL portability g++: plain char converted to an unsigned index or size (cast to unsigned char first)" >&2
  failed=1
else
  echo "ok   portability g++: ${#sources[@]} sources ($((SECONDS - start)) s)"
fi
rm -f "$log"
exit "$failed"
