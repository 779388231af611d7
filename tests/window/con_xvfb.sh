#!/usr/bin/env bash
# Runs a window test on X11 (xcb) under an Xvfb of its own, with the key bindings and the X
# selection that people have, and ends that Xvfb after it.
#   con_xvfb.sh COMMAND [ARGUMENT...]
set -u
source "$(dirname "$0")/../../scripts/xvfb.sh"
XVFB_PID=
trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
AvviaXvfb || exit 1
QT_QPA_PLATFORM=xcb "$@"
