#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; non-zero when one fails.
# A test that was skipped is named at the end with its reason.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build
cd build
status=0
mkdir -p Testing
ctest --output-on-failure -j "$(nproc)" | tee Testing/ctest-output.txt || status=$?
# ctest shows no output of a skipped test: its reason from the log of the run.
sed -n 's/^\t *[0-9]* - \(.*\) (Skipped)$/\1/p' Testing/ctest-output.txt >Testing/skipped.txt
if [ -s Testing/skipped.txt ]; then
    echo "Skipped, and why:"
    awk 'FNR == NR { skipped["\"" $0 "\""] = 1; next }
         /^".*" start time:/ { name = $0; sub(/ start time:.*/, "", name)
                               show = name in skipped; reason = 0; next }
         !show { next }
         /^<end of output>/ { show = 0; next }
         /^\[  SKIPPED \]/ { reason = 0; next }
         reason || /^SKIP: / { gsub(/"/, "", name); print "  " name ": " $0; next }
         /: Skipped$/ { reason = 1 }' Testing/skipped.txt Testing/Temporary/LastTest.log
fi
exit "$status"
