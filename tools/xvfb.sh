#!/usr/bin/env bash
# Starts or stops a private Xvfb server.
#   tools/xvfb.sh start :93   starts it (if not running) and waits until it answers
#   tools/xvfb.sh stop :93    stops the server that "start" started
# The pid is kept in /tmp/quillox-xvfb-<n>.pid, so only that server is stopped.
set -euo pipefail

action=${1:?usage: xvfb.sh start|stop :N}
display=${2:?usage: xvfb.sh start|stop :N}
pidfile=/tmp/quillox-xvfb-${display#:}.pid

running() { [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }

case $action in
start)
    if running; then exit 0; fi
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 100); do
        if DISPLAY=$display xdpyinfo >/dev/null 2>&1; then exit 0; fi
        if ! running; then break; fi
        sleep 0.1
    done
    echo "xvfb: the server on $display did not start" >&2
    exit 1
    ;;
stop)
    if running; then
        pid=$(cat "$pidfile")
        kill "$pid"
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -f "$pidfile"
    ;;
*)
    echo "usage: xvfb.sh start|stop :N" >&2
    exit 2
    ;;
esac
