#!/usr/bin/env bash
# start_resetting_display.sh PROGRAM ROUNDS CHURN: starts against an X server of its own whose
# only other client (CHURN, x-client-churn) connects and leaves over and over, as a tool that
# asks xvfb-run's server now and then: whenever that client leaves alone the server resets, and
# a start that asks it meanwhile is turned away. Each of ROUNDS starts must wait for the server
# rather than say there is no display: it runs until its window is mapped, and is then closed.
set -u
program=$1
rounds=$2
churn_program=$3
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb (xvfb) is not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "SKIP: xdotool is not installed"; exit 77; }
work=$(mktemp -d)
xvfb=
churn=
cleanup() {
    [ -z "$churn" ] || { kill "$churn" 2>/dev/null; wait "$churn" 2>/dev/null; }
    [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

exec 3>"$work/displayfd"
Xvfb -displayfd 3 -nolisten tcp 2>"$work/xvfb.log" &
xvfb=$!
exec 3>&-
for _ in $(seq 200); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
[ -s "$work/displayfd" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/displayfd")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

# The other client, until the starts are over.
"$churn_program" "$work/done" &
churn=$!

for round in $(seq "$rounds"); do
    "$program" --drive "c=$work/c$round" >"$work/out" 2>"$work/err" &
    pid=$!
    window=
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
        [ -z "$window" ] || break
        sleep 0.05
    done
    if [ -z "$window" ]; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid"
        fail "round $round: no window mapped, exit $?: $(cat "$work/err")"
    fi
    kill -TERM "$pid"
    wait "$pid"
done
touch "$work/done"
echo "PASS: $rounds starts"
