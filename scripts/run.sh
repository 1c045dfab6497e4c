#!/usr/bin/env bash
# Installs what building and running need, when missing, builds the program alone and starts
# it. Extra arguments go to nencho (for example --drive c=/some/folder).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build --target nencho
exec build/nencho "$@"
