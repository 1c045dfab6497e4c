#!/usr/bin/env bash
# scripts/install-deps.sh [--tests]: installs the Debian packages that building and running the
# program need, when missing; with --tests also those the tests need. Nothing a package only
# recommends is installed (a desktop's services, GTK, Vulkan drivers, printer discovery): every
# package the program or the tests use is named here.
set -euo pipefail
# Building (libxcb1-dev: the start-up asks the X server itself) and running: the fonts, Qt's
# Japanese dialogs and its Wayland plugin (the X plugin comes with Qt itself).
packages=(qt6-base-dev qt6-svg-dev qt6-translations-l10n qt6-wayland libxcb1-dev cmake
          ninja-build g++ fonts-ipafont-mincho fonts-ipafont-gothic)
if [ "${1:-}" = --tests ]; then
    # The unit tests, the random walks (RapidCheck) and the benchmarks, the printed PDF files
    # read back (pdftotext, pdfinfo, pdftoppm, pdftocairo), the start-up on an X server of its own (Xvfb, xdotool) and on a
    # Wayland compositor of its own (weston), and the CUPS scheduler the print tests start for
    # themselves.
    packages+=(libgtest-dev librapidcheck-dev libbenchmark-dev poppler-utils xvfb xdotool
               weston cups-daemon cups-client)
fi

missing_of() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

mapfile -t missing < <(missing_of "${packages[@]}")
[ ${#missing[@]} -gt 0 ] || exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "$0: needs root or sudo to install the missing Debian packages:" \
            "${missing[*]}" >&2
        exit 1
    fi
    sudo="sudo"
fi

# The install's own output is long; this says what the wait is for.
echo "Installing the missing Debian packages (this takes a while): ${missing[*]}"

apt_install() {
    # env: sudo would drop the variable from the environment.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
}
# The package lists may be missing or stale (a fresh system has none): fetched when the
# install fails, and the install tried again. apt's output is shown only when that fails too.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! apt_install "${missing[@]}" >"$log" 2>&1; then
    if ! { $sudo apt-get update -q && apt_install "${missing[@]}"; } >"$log" 2>&1; then
        cat "$log" >&2
        echo "$0: the install failed (above)." >&2
        exit 1
    fi
fi
