#!/usr/bin/env bash
# start_refused_display.sh PROGRAM: starts against an X server of its own that asks for a
# cookie (Xvfb -auth), as another user's desktop does or one whose cookie has gone stale:
# - without the cookie, or with a wrong one, the server answers with a refusal: the start ends
#   at once (well within a second, without waiting as for a server that is resetting) with one
#   line naming the display and the server's answer, exit 1, and nothing made;
# - with the cookie the window opens there, and with QT_QPA_PLATFORM=wayland (X there, no
#   Wayland compositor) the line names the missing compositor, not a missing display.
set -u
program=$1
# shellcheck source=start/x_server.sh source-path=SCRIPTDIR
. "$(dirname "${BASH_SOURCE[0]}")/start/x_server.sh"
need_tool Xvfb xvfb
need_tool xdotool

# auth FILE NUMBER COOKIE: an authority file holding COOKIE (a file of 16 bytes) for display
# NUMBER on any host, in the format X's libraries read (xauth, only recommended by Xvfb, may
# not be installed).
auth() {
    {
        printf '\377\377\000\000\000'
        printf '%b' "\\0$(printf %03o "${#2}")"
        printf %s "$2"
        printf '\000\022MIT-MAGIC-COOKIE-1\000\020'
        cat "$3"
    } >"$1"
}
head -c 16 /dev/urandom >"$work/cookie"
head -c 16 /dev/urandom >"$work/stale"
auth "$work/server" 0 "$work/cookie"
start_xvfb xvfb.log "Xvfb -auth" -auth "$work/server"
number=${x_display#:}
auth "$work/right" "$number" "$work/cookie"
auth "$work/wrong" "$number" "$work/stale"

# start XAUTHORITY [VARIABLE=VALUE...]: the program on that display, in the background; $pid.
start() {
    local authority=$1
    shift
    rm -rf "$work/c"
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE DISPLAY="$x_display" \
        XAUTHORITY="$authority" "$@" "$program" --drive "c=$work/c" >"$work/out" 2>"$work/err" &
    pid=$!
}

milliseconds() { echo $(($(date +%s%N) / 1000000)); }

refused="^nencho: X の画面 $x_display が接続を断ったため起動できません \(サーバーの答え: "
refused+="[^()]*(Authorization required|Invalid MIT-MAGIC-COOKIE-1 key)[^()]*\) / "
refused+="the X display $x_display refused the connection$"
for authority in "$work/none" "$work/wrong"; do
    name="cookie ${authority##*/}"
    began=$(milliseconds)
    start "$authority"
    wait "$pid"
    rc=$?
    took=$(($(milliseconds) - began))
    if ! { [ "$rc" -eq 1 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
        grep -Eq "$refused" "$work/err"; }; then
        fail "$name: exit $rc, not the one line naming the display and its answer:" \
            "$(cat "$work/out" "$work/err")"
    fi
    [ "$took" -lt 1000 ] || fail "$name: the refusal was told after $took ms"
    [ ! -e "$work/c" ] || fail "$name: the start could not run, yet made the drive's folder"
done

wayland="nencho: 画面の種類 'wayland' に要る Wayland の画面 (WAYLAND_DISPLAY) がないため起動できません"
wayland+=" / the platform 'wayland' needs a Wayland compositor (WAYLAND_DISPLAY), and none is there"
start "$work/right" QT_QPA_PLATFORM=wayland
wait "$pid"
rc=$?
if ! { [ "$rc" -eq 1 ] && [ "$(cat "$work/err")" = "$wayland" ] && [ ! -s "$work/out" ]; }; then
    fail "wayland named, X there: exit $rc, not the line naming Wayland: $(cat "$work/out" "$work/err")"
fi

start "$work/right"
DISPLAY=$x_display XAUTHORITY=$work/right window_then_end "$pid" "with the cookie"
echo "PASS: a refusing X server told at once, the cookie let in, Wayland named"
