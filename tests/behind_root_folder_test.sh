#!/bin/sh
# behind_root_folder_test.sh WRAPPER: the wrapper that suite.ordinary_user runs behind
# (behind_root_folder.sh) must hand every argument that names a file through a folder only
# its owner may enter, as a clone in root's home is: else the ordinary user's check passes
# where a closed clone fails. The command it runs sees a path that leads to the same file
# through a folder of mode 0700 that another user cannot pass; other arguments go through as
# they are, and the command's exit status is the wrapper's.
set -u
wrapper=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
echo "handed" >"$work/file"
chmod 644 "$work/file"
cat >"$work/command.sh" <<'SCRIPT'
# command.sh HANDED WORD: checks what the wrapper handed for $ORIGINAL, as the wrapped command.
original=$ORIGINAL handed=$1 word=$2
fail() { echo "FAIL: $*"; exit 1; }
[ "$handed" != "$original" ] || fail "the file was handed as it lies: $handed"
[ "$(cat "$handed")" = handed ] || fail "the path handed does not lead to the file: $handed"
folder=$(dirname "$handed")
[ "$(stat -c %a "$folder")" = 700 ] || fail "the folder handed through is open: mode $(stat -c %a "$folder")"
[ "$(stat -c %u "$folder")" = "$(id -u)" ] || fail "the folder handed through is another user's"
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    setpriv --reuid=65534 --regid=65534 --clear-groups cat "$handed" >/dev/null 2>&1 &&
        fail "another user reaches the file through the folder handed"
else
    echo "not checked as another user: the test runs as an ordinary user or without setpriv"
fi
[ "$word" = "not-a-file" ] || fail "an argument that names no file was changed: $word"
exit 3
SCRIPT
status=0
ORIGINAL=$work/file sh "$wrapper" sh "$work/command.sh" "$work/file" not-a-file || status=$?
[ "$status" -eq 3 ] || { echo "FAIL: exit $status, not the command's 3"; exit 1; }
echo "PASS"
