#!/usr/bin/env bash
# Installs the Debian packages that a fresh machine lacks for building, running and testing the
# game core. Idempotent: packages already present are left alone and apt is not touched at all.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang libclang-rt-14-dev
  thrift-compiler libthrift-dev
  libboost-dev libboost-log-dev libboost-random-dev
  libcurl4-openssl-dev libssl-dev openssl ca-certificates
  rapidjson-dev libminizip-dev zlib1g-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev
  zip unzip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

echo "setup: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
