#!/bin/sh
# home_guard.sh record|compare STATE STANDIN
#
# Every test runs with HOME set to STANDIN, an empty folder: a test that forgets its
# temporary drive then finds no records there and leaves its traces where this script sees
# them, instead of opening the user's own. `record` (before the first test) empties the
# stand-in and writes the state of the real home's data root to STATE; `compare` (after the
# last) fails when the stand-in holds the data root or the real one appeared, went or changed.
set -u
mode=$1 state=$2 standin=$3
root=${HOME:-}/年末調整

# Whether the data root is there and, if so, every entry under it with its type, mode, size
# and modification time.
snapshot() {
    if [ -e "$1" ] || [ -L "$1" ]; then
        echo "present: $1"
        find -H "$1" -printf '%P\t%y\t%m\t%s\t%T@\n' 2>&1 | LC_ALL=C sort
    else
        echo "absent: $1"
    fi
}

case $mode in
record)
    rm -rf "$standin" && mkdir -p "$standin" || exit 1
    snapshot "$root" >"$state" || exit 1
    ;;
compare)
    failed=0
    if [ -e "$standin/年末調整" ]; then
        echo "A test used the home folder instead of a temporary drive; it left:"
        (cd "$standin" && find 年末調整 | LC_ALL=C sort)
        failed=1
    fi
    if ! snapshot "$root" | diff "$state" - >"$state.diff"; then
        echo "$root changed during the tests (- before, + after):"
        cat "$state.diff"
        failed=1
    fi
    rm -f "$state.diff"
    [ $failed = 0 ] || exit 1
    rm -rf "$standin"
    ;;
*)
    echo "usage: home_guard.sh record|compare STATE STANDIN" >&2
    exit 2
    ;;
esac
