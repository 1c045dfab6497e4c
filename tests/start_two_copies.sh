#!/usr/bin/env bash
# start_two_copies.sh PROGRAM: one running copy of the program per drive c:, through its
# windows. While a first copy runs, a second one started on the same folder (named by HOME, by
# --drive through a link, by --drive itself) shows one box titled 二重起動 that names the first
# copy's process, says the same on its standard error, reads and writes nothing, and ends with
# exit status 1 once the box is closed; the first copy runs on. Killed, the first copy leaves
# its note; a start after it opens its window as any start does.
set -u
program=$1
# shellcheck source=start/x_server.sh source-path=SCRIPTDIR
. "$(dirname "${BASH_SOURCE[0]}")/start/x_server.sh"
need_tool Xvfb xvfb
need_tool xdotool

start_xvfb xvfb Xvfb -noreset
export DISPLAY=$x_display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

drive=$work/c
mkdir -p "$drive"
ln -s "$drive" "$work/link"
"$program" --drive "c=$drive" >"$work/out" 2>"$work/err" &
first=$!
stop_at_exit "$first"
wait_for_window "$first"
[ -n "$window" ] || fail "the first copy mapped no window: $(cat "$work/err")"

listing() { (cd "$drive" && find . -printf '%p %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }
before=$(listing)
for named in home link drive; do
    case $named in
    home) HOME=$drive "$program" >"$work/out2" 2>"$work/err2" & ;;
    link) "$program" --drive "c=$work/link" >"$work/out2" 2>"$work/err2" & ;;
    drive) "$program" --drive "c=$drive" >"$work/out2" 2>"$work/err2" & ;;
    esac
    second=$!
    stop_at_exit "$second"
    # Its one window is the box; the line on its standard error says what the box says.
    wait_for_window "$second"
    [ -n "$window" ] || fail "$named: the second copy showed no box, exit: $(cat "$work/err2")"
    grep -q "プロセス $first、" "$work/err2" || fail "$named: the first copy not named: $(cat "$work/err2")"
    xdotool windowfocus --sync "$window" key Return
    for _ in $(seq 200); do kill -0 "$second" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$second" 2>/dev/null && { kill -KILL "$second"; fail "$named: the box closed, yet the copy runs on"; }
    wait "$second"
    rc=$?
    [ "$rc" -eq 1 ] || fail "$named: the second copy ended with $rc, not 1"
    [ "$(listing)" = "$before" ] || fail "$named: the second copy changed the drive"
    kill -0 "$first" 2>/dev/null || fail "$named: the first copy ended"
done

# Killed: its note stays, and the next start opens its window.
kill -KILL "$first"
wait "$first" 2>/dev/null
[ -e "$drive/.年末調整.使用中" ] || fail "the killed copy left no note"
"$program" --drive "c=$drive" >"$work/out3" 2>"$work/err3" &
third=$!
wait_for_window "$third"
[ -n "$window" ] || { kill -KILL "$third"; fail "the start after the kill mapped no window: $(cat "$work/err3")"; }
! grep -q "もう一つ起動している" "$work/err3" || { kill -KILL "$third"; fail "the start after the kill was refused"; }
grep -q "pid $third" "$drive/.年末調整.使用中" || { kill -KILL "$third"; fail "the note does not name the new copy"; }
kill -TERM "$third"
wait "$third"
exit 0
