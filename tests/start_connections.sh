#!/usr/bin/env bash
# start_connections.sh PROGRAM ROUNDS: the program's connections to an X server that has no
# other client, as xvfb-run starts one, which resets whenever its last client leaves. Started
# ROUNDS times, each start runs until its window is mapped and is then closed, and the server's
# own log of its clients shows that from the program's first connection to its last the server
# always held one of the program's: it never saw the program without a connection, and no
# other process asked it on the program's behalf. The server is named in turn by DISPLAY, by
# Qt's -display argument alone, and by -display over a DISPLAY that names a second server,
# which the program must then leave alone.
set -u
program=$1
rounds=$2
# shellcheck source=start/x_server.sh source-path=SCRIPTDIR
. "$(dirname "${BASH_SOURCE[0]}")/start/x_server.sh"
need_tool Xvfb xvfb
need_tool xdotool

start_xvfb audit Xvfb -audit 4
export DISPLAY=$x_display
start_xvfb other-audit "the second Xvfb" -noreset -audit 4
other_display=$x_display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

for round in $(seq "$rounds"); do
    skip=$(wc -l <"$work/audit")
    case $((round % 3)) in
    1) named="DISPLAY" ;;
    2) named="-display, no DISPLAY" ;;
    0) named="-display over DISPLAY=$other_display" ;;
    esac
    case $((round % 3)) in
    1) "$program" --drive "c=$work/c$round" >"$work/out" 2>"$work/err" & ;;
    2) env -u DISPLAY "$program" -display "$DISPLAY" --drive "c=$work/c$round" \
           >"$work/out" 2>"$work/err" & ;;
    0) DISPLAY=$other_display "$program" --drive "c=$work/c$round" -display "$DISPLAY" \
           >"$work/out" 2>"$work/err" & ;;
    esac
    pid=$!
    # Nothing else asks the server until the program has connected; then (asking no longer
    # changes what the server saw at the start) until its window is there, or it has ended.
    for _ in $(seq 600); do
        kill -0 "$pid" 2>/dev/null || break
        tail -n +"$((skip + 1))" "$work/audit" | grep -q "pid=$pid )" && break
        sleep 0.02
    done
    wait_for_window "$pid"
    if [ -n "$window" ]; then
        kill -TERM "$pid"
        wait "$pid"
        rc=$?
        [ "$rc" -eq 143 ] || fail "round $round ($named): closed, yet exit $rc: $(cat "$work/err")"
    else
        kill -KILL "$pid" 2>/dev/null
        wait "$pid"
        rc=$?
        fail "round $round ($named): no window mapped, exit $rc: $(cat "$work/err")"
    fi
    # Give the server the moment it takes to write down the last disconnection.
    sleep 0.2
    # What the server saw from this start on: the first to connect is the program itself (no
    # other process asks for it), and the program holds a connection from then until it ends.
    tail -n +"$((skip + 1))" "$work/audit" >"$work/this-round"
    awk -v pid="$pid" '
        / connected from / {
            match($0, /client [0-9]+ /); c = substr($0, RSTART, RLENGTH)
            match($0, /pid=[0-9]+/); p = substr($0, RSTART + 4, RLENGTH - 4)
            if (!opened && p != pid) { print "another process (" p ") connected first"; bad = 1; exit 1 }
            if (p == pid) { mine[c] = 1; held++; opened++ }
            next
        }
        / disconnected/ {
            match($0, /client [0-9]+ /); c = substr($0, RSTART, RLENGTH)
            if (c in mine) { delete mine[c]; if (--held == 0) gaps++ }
        }
        END {
            if (bad) exit 1
            if (!opened) { print "the program never connected"; exit 1 }
            # The last time is the program ending.
            if (gaps != 1) { print "the program held no connection " gaps - 1 " times"; exit 1 }
        }' "$work/this-round" >"$work/verdict" ||
        fail "round $round ($named): $(cat "$work/verdict"):"$'\n'"$(cat "$work/this-round")"
    # The server DISPLAY names, when -display names another, is not asked at all.
    if grep -q "pid=$pid )" "$work/other-audit"; then
        fail "round $round ($named): the program asked the server DISPLAY names"
    fi
done
echo "PASS: $rounds starts"
