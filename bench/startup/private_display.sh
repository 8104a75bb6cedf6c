# Sourced by the startup benchmarks: a private Xvfb display with no window
# manager, answering before the first timed start. Needs $work (a scratch
# folder) and $probe; sets xvfb_pid, which the caller's cleanup kills, and DISPLAY.
start_private_display() {
    local who=$1 n display=
    # A display nobody holds: neither a lock file nor a listening socket (lock
    # files alone can be stale or gone).
    for n in $(seq 20 89); do
        if [ ! -e "/tmp/.X$n-lock" ] && ! ss -xl 2>/dev/null | grep -q "/tmp/.X11-unix/X$n "; then display=$n; break; fi
    done
    [ -n "$display" ] || { echo "$who: no free X display number" >&2; exit 1; }
    # -noreset: no server reset (refusing connections) each time the last client leaves.
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=:$display
    for _ in $(seq 1 50); do
        # `true` shows no window: the probe says so once it reaches the display.
        if kill -0 "$xvfb_pid" 2>/dev/null && { "$probe" --timeout-s 1 -- true 2>&1 || true; } | grep -q 'exited before'; then
            return 0
        fi
        sleep 0.1
    done
    echo "$who: Xvfb on $DISPLAY does not answer" >&2
    cat "$work/xvfb.log" >&2
    exit 1
}
