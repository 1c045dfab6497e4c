#!/bin/sh
# sh install_deps_test.sh SCRIPT
# What scripts/install-deps.sh says and does, with dpkg-query and apt-get stood in for: nothing
# when every package is there; one line naming what it installs before it starts; and, for an
# ordinary user without sudo, that root or sudo is needed, with a failure and nothing run. What
# the tests alone need is asked for only with --tests; Qt's Wayland plugin is part of running;
# no install takes a package's recommended extras; without package lists they are fetched first.
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A PATH of its own: the tools the script uses, a dpkg-query that finds the packages listed
# in $work/installed, an apt-get that notes its calls, and no sudo.
mkdir "$work/bin"
for tool in bash env grep cat rm mktemp; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
# The user the script sees, so that the test runs as anyone.
cat >"$work/bin/id" <<'STUB'
#!/bin/sh
echo "$AS_UID"
STUB
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
for p; do :; done
grep -qx "$p" "${0%/*}/../installed" && printf 'install ok installed'
exit 0
STUB
# Without the package lists ($work/no-lists) an install fails until an update has run; with
# $work/broken every install fails.
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
work=${0%/*}/..
echo "apt-get $*" >>"$work/apt-calls"
case " $* " in
*" update "*) rm -f "$work/no-lists" ;;
*" install "*)
    [ ! -e "$work/no-lists" ] || { echo "E: Unable to locate package" >&2; exit 100; }
    [ ! -e "$work/broken" ] || { echo "E: Broken packages" >&2; exit 100; } ;;
esac
STUB
chmod 755 "$work/bin/dpkg-query" "$work/bin/apt-get" "$work/bin/id"
cp "$script" "$work/install-deps.sh"
chmod 755 "$work/install-deps.sh"

# run USER [--tests]: the script's exit status; its output in $work/out and $work/err.
run() {
    uid=0
    [ "$1" = root ] || uid=65534
    shift
    : >"$work/apt-calls"
    env -i PATH="$work/bin" AS_UID=$uid "$work/install-deps.sh" "$@" >"$work/out" 2>"$work/err"
}

# Every package there: nothing said, nothing run, also for an ordinary user.
grep -o '[a-z0-9][a-z0-9.+-]*' "$script" | sort -u >"$work/installed"
for who in root nobody; do
    for tests in "" --tests; do
        run $who $tests || fail "$who $tests, nothing missing: exit $?: $(cat "$work/err")"
        [ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "$who $tests, nothing missing: said something"
        [ ! -s "$work/apt-calls" ] || fail "$who $tests: nothing missing, yet apt-get ran"
    done
done

# Missing: two packages of building and running, two of the tests.
grep -vx -e cmake -e qt6-wayland -e xvfb -e cups-client "$work/installed" >"$work/kept"
mv "$work/kept" "$work/installed"

# An ordinary user without sudo: told plainly, a failure, and nothing run; without --tests only
# what building and running need is asked for.
run nobody && fail "nobody without sudo: exit 0"
grep -q "needs root or sudo" "$work/err" || fail "nobody without sudo: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "nobody without sudo: not one line: $(cat "$work/err")"
grep -q "qt6-wayland.*cmake" "$work/err" || fail "nobody without sudo: qt6-wayland and cmake are not named"
grep -q -e xvfb -e cups-client "$work/err" && fail "nobody, not --tests: a test tool is named"
[ ! -s "$work/apt-calls" ] || fail "nobody without sudo, yet apt-get ran"
run nobody --tests && fail "nobody --tests without sudo: exit 0"
grep -q "qt6-wayland.*cmake.*xvfb.*cups-client" "$work/err" ||
    fail "nobody --tests without sudo: the packages are not named: $(cat "$work/err")"

# Root: one line naming the packages, first, then the install, all of them in one call and
# none with its recommended extras.
run root || fail "root: exit $?: $(cat "$work/err")"
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "root: not one line: $(cat "$work/out")"
grep -q "^Installing .*qt6-wayland.*cmake" "$work/out" || fail "root: $(cat "$work/out")"
grep -q -e xvfb -e cups-client "$work/out" "$work/apt-calls" && fail "root, not --tests: test tools installed"
grep -qx "apt-get install .*--no-install-recommends.* qt6-wayland cmake" "$work/apt-calls" ||
    fail "root: qt6-wayland and cmake not installed as they are: $(cat "$work/apt-calls")"
run root --tests || fail "root --tests: exit $?: $(cat "$work/err")"
grep -q "^Installing .*qt6-wayland.*cmake.*xvfb.*cups-client" "$work/out" || fail "root --tests: $(cat "$work/out")"
grep -qx "apt-get install .*--no-install-recommends.* qt6-wayland cmake xvfb cups-client" "$work/apt-calls" ||
    fail "root --tests: not installed as they are: $(cat "$work/apt-calls")"
[ "$(grep -c " install " "$work/apt-calls")" -eq 1 ] || fail "root --tests: more than one install: $(cat "$work/apt-calls")"

# No package lists yet (a fresh system): the first install fails, the lists are fetched and
# the install runs again.
touch "$work/no-lists"
run root || fail "root without package lists: exit $?: $(cat "$work/err")"
calls=$(while read -r _ call _; do printf '%s ' "$call"; done <"$work/apt-calls")
[ "$calls" = "install update install " ] || fail "root without package lists: $(cat "$work/apt-calls")"
[ "$(wc -l <"$work/out")" -eq 1 ] && [ ! -s "$work/err" ] ||
    fail "root without package lists: apt's output shown: $(cat "$work/out" "$work/err")"

# An install that fails after all: apt's own errors shown, and a failure.
touch "$work/broken"
run root && fail "root, the install failing: exit 0"
grep -q "E: Broken packages" "$work/err" || fail "root, the install failing: apt's errors not shown: $(cat "$work/err")"
echo "PASS"
