#!/bin/sh
# ordinary_user.sh NENCHO_TESTS NENCHO_SCRIPT SCENARIOS: the suite's record and file checks,
# and a few scenarios on both roads, run as an ordinary user (uid and gid 65534) in a child, as
# the README's test command runs for anyone: what passes only for root shows here. Run as an
# ordinary user already, the whole suite is this check.
set -u
tests=$1
script=$2
scenarios=$3
[ "$(id -u)" -eq 0 ] || { echo "SKIP: the suite itself runs as an ordinary user"; exit 77; }
command -v setpriv >/dev/null || { echo "SKIP: setpriv (util-linux) is not installed"; exit 77; }
names="kept_records_told ledger_save register_employee data_copy_to_drive"
home=$(mktemp -d)
given=$(mktemp -d)
trap 'rm -rf "$home" "$given"' EXIT
chown 65534:65534 "$home"
# The build may lie where that user cannot go (a clone in root's home, mode 0700): the user
# gets copies of the programs and scenarios, in a folder it may enter and read but not change.
# The programs read nothing else beside them (the form drawings are built in).
chmod 755 "$given"
cp "$tests" "$given/nencho_tests" && cp "$script" "$given/nencho-script" || exit 1
for name in $names; do
    cp "$scenarios/$name.nsc" "$given/" || exit 1
done
chmod -R a+rX "$given"
# Its working folder too: the build's folder may be closed to it.
cd "$given" || exit 1
as_user() {
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen \
        ${ASAN_OPTIONS:+"ASAN_OPTIONS=$ASAN_OPTIONS"} "$@"
}
status=0
as_user "$given/nencho_tests" --gtest_brief=1 \
    --gtest_filter='Store*:Staging*:RecordFile*:RecordTelling*:DamagedRecords*:DataCopy*:Register*' ||
    status=1
for name in $names; do
    for road in "" --window; do
        # shellcheck disable=SC2086 # no road is no argument
        as_user "$given/nencho-script" $road "$given/$name.nsc" || { echo "FAIL: $name $road"; status=1; }
    done
done
[ -z "$(ls -A "$home")" ] || { echo "FAIL: left in the user's home: $(ls -A "$home")"; status=1; }
exit $status
