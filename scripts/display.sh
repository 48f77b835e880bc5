# Sourced: a virtual display :$BDADMIN_XVFB for this script's Wine programs, started here unless a
# live server holds that number already (then it is not ours to end). end_display ends only what
# this script started: the prefix's Wine processes and our own X server.
start_display() {
  display_pid=""
  local owner
  owner=$(tr -d ' ' 2>/dev/null <"/tmp/.X$BDADMIN_XVFB-lock" || true)
  if [ -z "$owner" ] || ! kill -0 "$owner" 2>/dev/null; then
    rm -f "/tmp/.X$BDADMIN_XVFB-lock" "/tmp/.X11-unix/X$BDADMIN_XVFB"
    setsid Xvfb ":$BDADMIN_XVFB" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    display_pid=$!
    for _ in $(seq 200); do [ -S "/tmp/.X11-unix/X$BDADMIN_XVFB" ] && break; sleep 0.05; done
  fi
}

# $1: the Wine prefix whose server (and so every program of it) is ended.
end_display() {
  WINEPREFIX="$1" wineserver -k >/dev/null 2>&1 || true
  if [ -n "${display_pid:-}" ]; then
    kill "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
  fi
}
