#!/usr/bin/env bash
# bench/start_time.sh BUILD [ROUNDS]: the program's start-up to its first mapped window against
# an empty Qt window's, on a bare Xvfb of its own (no window manager), ROUNDS of each taken in
# turn; prints the medians in milliseconds and their ratio. A figure to compare before and
# after a change on the same machine, not a test. The server is kept from resetting between
# runs (-noreset): each run is its only client.
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-15}
work=$(mktemp -d)
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
exec 3>&-
for _ in $(seq 600); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
[ -s "$work/displayfd" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/displayfd")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export HOME=$work XDG_RUNTIME_DIR=$work
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
: >"$work/empty"
: >"$work/nencho"
for i in $(seq "$rounds"); do
    "$build/first-map" "$build/empty-window" >>"$work/empty" || { echo "DISPLAY=$DISPLAY"; cat "$work/xvfb.log"; exit 1; } >&2
    "$build/first-map" "$build/nencho" --drive "c=$work/c$i" >>"$work/nencho"
done
empty=$(median <"$work/empty")
nencho=$(median <"$work/nencho")
echo "empty Qt window: $empty ms, nencho: $nencho ms (median of $rounds), ratio" \
    "$(awk -v a="$nencho" -v b="$empty" 'BEGIN {printf "%.2f", a / b}')"
