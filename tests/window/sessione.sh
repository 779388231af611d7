#!/bin/sh
# Runs a test in a session bus of its own, with a runtime folder of its own: the accessibility
# bus that the session starts puts its socket there, and tests that run side by side would
# otherwise meet on one socket.
#   sessione.sh COMMAND [ARGUMENT...]
set -eu
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
chmod 700 "$cartella"
esito=0
XDG_RUNTIME_DIR=$cartella dbus-run-session -- "$@" || esito=$?
exit "$esito"
