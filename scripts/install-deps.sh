#!/usr/bin/env bash
# scripts/install-deps.sh [--tests]: installs the Debian packages that building and running the
# program need, when missing; with --tests also those the tests need.
set -euo pipefail
# Building (libxcb1-dev: the start-up asks the X server itself) and running (the fonts, Qt's
# Japanese dialogs).
packages=(qt6-base-dev qt6-svg-dev qt6-translations-l10n libxcb1-dev cmake ninja-build g++
          fonts-ipafont-mincho fonts-ipafont-gothic)
bare_packages=()
if [ "${1:-}" = --tests ]; then
    # The unit tests and benchmarks, the printed PDF files read back (pdftotext, pdfinfo,
    # pdftoppm, pdftocairo), and the start-up on an X server of its own (Xvfb, xdotool).
    packages+=(libgtest-dev libbenchmark-dev poppler-utils xvfb xdotool)
    # The print tests start a CUPS scheduler of their own; the packages' recommended extras
    # (printer discovery, drivers) are not needed for that.
    bare_packages+=(cups-daemon cups-client)
fi

missing_of() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_bare < <(missing_of "${bare_packages[@]}")
all_missing=("${missing[@]}" "${missing_bare[@]}")
[ ${#all_missing[@]} -gt 0 ] || exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "$0: needs root or sudo to install the missing Debian packages:" \
            "${all_missing[*]}" >&2
        exit 1
    fi
    sudo="sudo"
fi

# The install's own output is long; this says what the wait is for.
echo "Installing the missing Debian packages (this takes a while): ${all_missing[*]}"

# apt_install OPTIONS PACKAGE...: only when a package is given.
apt_install() {
    local options=$1
    shift
    [ $# -gt 0 ] || return 0
    export DEBIAN_FRONTEND=noninteractive
    # shellcheck disable=SC2086 # the options are words of their own
    $sudo apt-get install -y -q $options "$@" >/dev/null 2>&1 ||
        { $sudo apt-get update -q >/dev/null && $sudo apt-get install -y -q $options "$@"; }
}

apt_install "" "${missing[@]}"
apt_install --no-install-recommends "${missing_bare[@]}"
