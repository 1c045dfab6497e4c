#!/usr/bin/env bash
# scripts/walks.sh [N [SEED]]: N random walks of the clerk's steps (default 1000) from SEED
# (default: a new one), longer than the suite's; a failing walk is shrunk and printed as a
# script for nencho-script, and written to build/walks-failure.nsc. WALKS_EXCUSE=name,...
# names the faults not failed (unset: those the suite excuses; empty: none); WALKS_SIZE the
# longest walk (default 100 steps).
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-1000}
seed=${2:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
cmake --build build --target nencho_walks >/dev/null
echo "walks: $n from seed $seed"
RC_PARAMS="seed=$seed max_success=$n max_size=${WALKS_SIZE:-100}" \
    WALKS_SCRIPT="$PWD/build/walks-failure.nsc" WALKS_EXCUSE=${WALKS_EXCUSE-deletion-stops} \
    build/tests/nencho_walks
