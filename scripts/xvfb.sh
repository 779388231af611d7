# shellcheck shell=bash
# Sourced by the scripts that need a screen. AvviaXvfb starts an Xvfb of its own, makes sure
# that this very server is alive and answering, exports DISPLAY and leaves its process id in
# XVFB_PID. MORVESSA_SCHERMO sets the screen's size (1024x768x24 unless told).
# MORVESSA_ATTESA is the outer bound of every wait here, in seconds: a loaded 2-core machine
# can take a minute for what takes a second on an idle one.
ATTESA=${MORVESSA_ATTESA:-180}
AvviaXvfb() {
    local numero _ geometria schermata=${MORVESSA_SCHERMO:-1024x768x24}
    numero=$(mktemp)
    # With -displayfd Xvfb picks a free display itself and writes its number only once it
    # listens there, so no other server can be mistaken for it. Without -noreset the server
    # resets whenever its last client leaves, and refuses whoever connects meanwhile.
    Xvfb -displayfd 3 -screen 0 "$schermata" -dpi 96 -nolisten tcp -noreset \
        3>"$numero" >/dev/null 2>&1 &
    XVFB_PID=$!
    local fine=$((SECONDS + ATTESA))
    while ((SECONDS < fine)); do
        [[ -s $numero ]] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    local schermo
    schermo=$(tr -dc '0-9' <"$numero")
    rm -f "$numero"
    if [[ -z $schermo ]] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$schermo"
    # The server that answers must be the one just started: same display, same screen size.
    geometria=$(xdotool getdisplaygeometry 2>/dev/null) || geometria=
    if [[ ${geometria/ /x} != "${schermata%x*}" ]] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "the server on $DISPLAY is not the Xvfb just started" >&2
        kill "$XVFB_PID" 2>/dev/null || true
        return 1
    fi
}

# Attendi COMMAND [ARGUMENT...]: runs the command until it succeeds, for at most ATTESA
# seconds; fails if it never does. A check that waits for a state, not for a time.
Attendi() {
    local fine=$((SECONDS + ATTESA))
    while ((SECONDS < fine)); do
        "$@" && return 0
        sleep 0.05
    done
    "$@"
}

# FinestraDi PID: prints the visible window of the program started as PID, once it shows, and
# fails if it never does or the program ends first. The window is that process's own, not one
# another program left, and a window that vanishes while xdotool looks does not end the wait.
FinestraDi() {
    local trovata
    Trovata() {
        trovata=$(xdotool search --onlyvisible --pid "$1" --name '^Morvessa$' 2>/dev/null |
            head -n 1)
        [[ -n $trovata ]] || ! kill -0 "$1" 2>/dev/null
    }
    Attendi Trovata "$1" && [[ -n $trovata ]] && echo "$trovata"
}
