# Sourced by the scripts that need a screen: AvviaXvfb starts Xvfb on a free display, waits
# until it answers, exports DISPLAY and leaves its process id in XVFB_PID.
AvviaXvfb() {
    local schermo=90
    while [[ -e /tmp/.X${schermo}-lock ]]; do
        schermo=$((schermo + 1))
    done
    Xvfb ":$schermo" -screen 0 1024x768x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$schermo"
    local _
    for _ in $(seq 100); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "Xvfb did not start on $DISPLAY" >&2
    return 1
}
