# The windows of the Wine desktop as xdotool sees them, for the test scripts
# that drive the built programs from outside. Sourced; the caller defines
# fail MESSAGE.

# True when a window titled exactly $1 is visible. xdotool matches names
# without regard to case, and the exit question "Quillox art Editor" would
# match the main window.
visible() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && return 0
    done
    return 1
}

# Waits up to 15 s until a window titled exactly $1 is visible (or, with
# "gone", until it is not).
wait_window() {
    local title=$1 want=${2:-shown}
    for _ in $(seq 300); do
        if visible "$title"; then
            [ "$want" = shown ] && return 0
        else
            [ "$want" = gone ] && return 0
        fi
        sleep 0.05
    done
    fail "window '$title' not $want"
}
