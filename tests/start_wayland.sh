#!/usr/bin/env bash
# start_wayland.sh PROGRAM PLATFORMS [without-plugin]: starts on a Wayland compositor of its own
# (weston, headless), with Qt's Wayland plugin or without it, whichever this computer has in
# Qt's platform plugin folder PLATFORMS; with "without-plugin", always without it: where the
# plugin is installed, the program then sees PLATFORMS without it (a copy of the folder, less
# the plugin, mounted over it in a mount namespace of the program's own), as a computer without
# qt6-wayland has it, and Qt finds none there either.
# - Wayland alone (WAYLAND_DISPLAY, or a Wayland session's default display): with the plugin
#   the window opens there; without it one line names the plugin, exit 1, and nothing is made.
# - Wayland with an X server (DISPLAY too): with the plugin the window opens on Wayland and the
#   X server is never asked, as Qt goes to Wayland first; without it the window opens on X.
set -u
program=$1
platforms=$2
mode=${3:-}
# shellcheck source=start/x_server.sh source-path=SCRIPTDIR
. "$(dirname "${BASH_SOURCE[0]}")/start/x_server.sh"
need_tool weston weston
need_tool Xvfb xvfb
need_tool xdotool
if ls "$platforms"/libqwayland* >/dev/null 2>&1; then plugin=yes; else plugin=no; fi
echo "Qt's Wayland plugin in $platforms: $plugin"
# The program is started through $wrap: nothing, or the namespace that hides the plugin.
wrap=()
if [ "$mode" = without-plugin ] && [ $plugin = yes ]; then
    need_tool unshare util-linux
    # As root a mount namespace; as anyone else one of a user namespace of its own.
    if [ "$(id -u)" -eq 0 ]; then unshare=(unshare -m); else unshare=(unshare -r -m); fi
    mkdir "$work/platforms"
    for file in "$platforms"/*; do
        case ${file##*/} in libqwayland*) ;; *) cp -p "$file" "$work/platforms/" ;; esac
    done
    # shellcheck disable=SC2016 # expanded by the shell in the namespace
    wrap=("${unshare[@]}" sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh
        "$work/platforms" "$platforms")
    # shellcheck disable=SC2016 # expanded by the shell in the namespace
    "${wrap[@]}" sh -c 'ls "$0"/libqwayland* >/dev/null 2>&1 && exit 1; exit 0' "$platforms" ||
        { echo "SKIP: no mount namespace here to hide Qt's Wayland plugin in (${unshare[*]})"; exit 77; }
    plugin=no
    echo "Qt's Wayland plugin hidden from the program"
fi

runtime=$work/runtime
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --width=1600 --height=1200 \
    --no-config --socket=wayland-0 --idle-time=0 >"$work/weston.log" 2>&1 &
stop_at_exit $!
for _ in $(seq 200); do [ -S "$runtime/wayland-0" ] && break; sleep 0.05; done
[ -S "$runtime/wayland-0" ] || fail "weston did not start: $(cat "$work/weston.log")"

start_xvfb audit Xvfb -noreset -audit 4

# start NAME VARIABLE=VALUE...: the program with only these of the display's variables, its
# Wayland messages (WAYLAND_DEBUG) in $work/err; $pid is the program.
start() {
    name=$1
    shift
    rm -rf "$work/c"
    "${wrap[@]}" env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM \
        XDG_RUNTIME_DIR="$runtime" WAYLAND_DEBUG=client "$@" \
        "$program" --drive "c=$work/c" >"$work/out" 2>"$work/err" &
    pid=$!
}

# on_wayland: the main screen's window was configured by the compositor and taken (the
# client's side of the Wayland conversation).
on_wayland() {
    for _ in $(seq 600); do
        grep -q 'set_title("平成 19 年分の給与計算システム")' "$work/err" &&
            grep -q 'xdg_surface@[0-9]*\.ack_configure' "$work/err" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

on_x() {
    for _ in $(seq 600); do
        [ -n "$(DISPLAY=$x_display xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] &&
            return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# closed: the program, still running, is ended.
closed() {
    kill -TERM "$pid"
    wait "$pid"
    rc=$?
    [ "$rc" -eq 143 ] || fail "$name: closed, yet exit $rc: $(grep -v '^\[' "$work/err")"
}

refused_for_the_plugin() {
    wait "$pid"
    rc=$?
    line="nencho: Wayland の画面を使う Qt のプラグイン (qt6-wayland) がないため起動できません"
    line+=" / Qt's Wayland plugin (qt6-wayland) is needed for the Wayland display"
    [ "$rc" -eq 1 ] && [ "$(cat "$work/err")" = "$line" ] && [ ! -s "$work/out" ] ||
        fail "$name: exit $rc, not the one line naming the plugin: $(cat "$work/out" "$work/err")"
    [ ! -e "$work/c" ] || fail "$name: the start could not run, yet made the drive's folder"
}

for way in "WAYLAND_DISPLAY=wayland-0" "XDG_SESSION_TYPE=wayland"; do
    start "Wayland alone ($way)" "$way"
    if [ $plugin = yes ]; then
        on_wayland || fail "$name: no window on Wayland: $(grep -v '^\[' "$work/err")"
        closed
    else
        refused_for_the_plugin
    fi
done

skip=$(wc -l <"$work/audit")
start "Wayland and X" WAYLAND_DISPLAY=wayland-0 DISPLAY="$x_display"
if [ $plugin = yes ]; then
    on_wayland || fail "$name: no window on Wayland: $(grep -v '^\[' "$work/err")"
    closed
    sleep 0.2
    ! tail -n +"$((skip + 1))" "$work/audit" | grep -q "pid=$pid )" ||
        fail "$name: the X server was asked, though Qt goes to Wayland"
else
    on_x || fail "$name: no window on X: $(cat "$work/err")"
    closed
fi
echo "PASS: the start-up on Wayland, Qt's Wayland plugin: $plugin"
