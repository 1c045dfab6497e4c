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
# shellcheck source=start/x_server.sh source-path=SCRIPTDIR
. "$(dirname "${BASH_SOURCE[0]}")/start/x_server.sh"
need_tool Xvfb xvfb
need_tool xdotool

start_xvfb xvfb.log Xvfb
export DISPLAY=$x_display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

# The other client, until the starts are over.
"$churn_program" "$work/done" &
stop_at_exit $!

for round in $(seq "$rounds"); do
    "$program" --drive "c=$work/c$round" >"$work/out" 2>"$work/err" &
    pid=$!
    window_then_end "$pid" "round $round"
done
touch "$work/done"
echo "PASS: $rounds starts"
