# shellcheck shell=bash
# Sourced by the start_*.sh tests: what each of them sets up the same way. $work is a folder of
# their own, removed on exit together with every server or helper given to stop_at_exit.
set -u

# need_tool TOOL [PACKAGE]: the test is skipped (exit 77) where TOOL is not installed.
need_tool() {
    command -v "$1" >/dev/null && return 0
    echo "SKIP: $1${2:+ ($2)} is not installed"
    exit 77
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
stopped_at_exit=()

# stop_at_exit PID: the process is ended on exit, the last one given first.
stop_at_exit() {
    stopped_at_exit=("$1" "${stopped_at_exit[@]}")
}

cleanup() {
    local pid
    for pid in "${stopped_at_exit[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

# start_xvfb LOG WHAT [OPTION...]: an X server of its own (Xvfb with these options, no TCP), its
# messages in $work/LOG, waited for until it names its display; $x_display is that display
# (":N"). WHAT names the server where it does not start.
start_xvfb() {
    local log=$1 what=$2
    shift 2
    Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$work/$log.displayfd" 2>"$work/$log" &
    stop_at_exit $!
    for _ in $(seq 200); do [ -s "$work/$log.displayfd" ] && break; sleep 0.05; done
    [ -s "$work/$log.displayfd" ] || fail "$what did not start: $(cat "$work/$log")"
    x_display=:$(head -n1 "$work/$log.displayfd")
}

# wait_for_window PID: waits, while the process runs, for a window of its to be mapped on
# $DISPLAY; $window is that window, empty if none came. Found by its process: the old-style
# title a name search reads follows the locale, which an ordinary user's environment may not set.
wait_for_window() {
    window=
    for _ in $(seq 300); do
        kill -0 "$1" 2>/dev/null || break
        window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1)
        [ -z "$window" ] || break
        sleep 0.05
    done
}

# window_then_end PID WHAT: a window of the process mapped (wait_for_window), then the process
# ended; fails naming WHAT where none came.
window_then_end() {
    wait_for_window "$1"
    if [ -z "$window" ]; then
        kill -KILL "$1" 2>/dev/null
        wait "$1"
        fail "$2: no window mapped, exit $?: $(cat "$work/err")"
    fi
    kill -TERM "$1"
    wait "$1"
}
