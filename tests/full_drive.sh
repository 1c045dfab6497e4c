#!/bin/sh
# full_drive.sh NENCHO_SCRIPT: a backup onto a drive that fills up part way (a small tmpfs in a
# mount namespace of its own) stops at the file that no longer fits, says the drive is full and
# which records are new and which are not, and leaves no temporary file behind. Skipped where
# no mount namespace may be made.
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c" "$work/small"
if unshare -m true 2>/dev/null; then
    ns="unshare -m"
elif unshare -r -m true 2>/dev/null; then
    ns="unshare -r -m"
else
    echo "skipped: no mount namespace may be made here"
    exit 77
fi
cat >"$work/full.nsc" <<'SCRIPT'
file "c:\年末調整\年調法人名\1.txt" 1 0 13 1 1 13 12 31 "\"\"" "\"甲社\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" 0 0 0
file "c:\年末調整\個人名\101.txt" 1 "\"カナ\"" "\"一郎\"" "\"東京都\"" "\"昭和\"" 50 4 1 "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"給与\"" "\"\"" "\"\"" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
file "c:\年末調整\H19年末調整\1010.txt" 310000 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "\"\"" "予備1" "予備2" "予備3" "予備4" "予備5" "予備6" "予備7" "予備8" "予備9" "予備10" "予備11" "予備12"
start
press Form1.Command16
push Form12.Text1 "1"
push Form12.Drive1 "d:"
press Form12.Command14
expect-message-lines 48 "ドライブへのリカバリー" "ドライブへのコピーが途中で止まりました。" "c:\年末調整\H19年末調整\1010.txt → d:年末調整\H19年末調整\1010.txt" "ディスクがいっぱいです。" "ドライブの次の記録は、今回コピーしたものです。" "会社コード 1 の会社データ" "会社コード 1・個人コード 1（一郎）の個人データ" "次の記録はコピーしていません。ドライブのものは前のコピーのままか、ありません。" "会社コード 1・個人コード 1（一郎）の源泉徴収簿"
expect-no-message
expect-beeps 0
SCRIPT
# Two pages: the company's record and the employee's; the ledger no longer fits.
$ns sh -c 'mount -t tmpfs -o size=8k tmpfs "$1/small" || exit 77
"$2" "$1/full.nsc" --drive c="$1/c" --drive d="$1/small" || exit 1
left=$(find "$1/small" -name "*.nencho-tmp")
[ -z "$left" ] || { echo "left on the drive: $left"; exit 1; }' sh "$work" "$script"
