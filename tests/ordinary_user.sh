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
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown 65534:65534 "$home"
as_user() {
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen "$@"
}
status=0
as_user "$tests" --gtest_brief=1 \
    --gtest_filter='Store*:Staging*:RecordFile*:RecordTelling*:DamagedRecords*:DataCopy*:Register*' ||
    status=1
for name in kept_records_told ledger_save register_employee data_copy_to_drive; do
    for road in "" --window; do
        # shellcheck disable=SC2086 # no road is no argument
        as_user "$script" $road "$scenarios/$name.nsc" || { echo "FAIL: $name $road"; status=1; }
    done
done
[ -z "$(ls -A "$home")" ] || { echo "FAIL: left in the user's home: $(ls -A "$home")"; status=1; }
exit $status
