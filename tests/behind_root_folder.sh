#!/bin/sh
# behind_root_folder.sh COMMAND ARG...: runs COMMAND with every ARG that names a file or
# folder reached instead through a folder only root may enter (mode 0700), as a clone in
# root's own home is, wherever the build lies: a check that hands a path to another user
# must give that user what it names. Ends with COMMAND's exit status.
set -u
closed=$(mktemp -d)
trap 'rm -rf "$closed"' EXIT
chmod 700 "$closed"
command=$1
shift
n=$#
i=0
while [ "$i" -lt "$n" ]; do
    arg=$1
    shift
    if [ -e "$arg" ]; then
        ln -s "$(realpath "$arg")" "$closed/$i" || exit 1
        arg=$closed/$i
    fi
    set -- "$@" "$arg"
    i=$((i + 1))
done
status=0
"$command" "$@" || status=$?
exit "$status"
