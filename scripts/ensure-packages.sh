#!/usr/bin/env bash
# ensure-packages.sh PATH=PACKAGE...  installs each Debian package whose file
# (a command name or an absolute path) is missing, in one apt-get run.
set -euo pipefail

missing=()
for pair in "$@"; do
  file="${pair%%=*}"
  if [[ "$file" == /* ]]; then [ -e "$file" ] && continue
  else command -v "$file" >/dev/null && continue
  fi
  missing+=("${pair#*=}")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "== installing ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
