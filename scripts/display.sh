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

# A display of our own on the first number from $1 up that nobody holds (another run of the same
# user included): sets display_num and display_pid. Xvfb takes its lock file atomically, so of two
# runs that try one number, one loses and the loser goes on to the next.
start_free_display() {
  local n=$1 owner
  display_pid=""
  while [ "$n" -lt $(($1 + 400)) ]; do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
      display_pid=$!
      for _ in $(seq 200); do
        [ -S "/tmp/.X11-unix/X$n" ] || ! kill -0 "$display_pid" 2>/dev/null && break
        sleep 0.05
      done
      owner=$(tr -d ' ' 2>/dev/null <"/tmp/.X$n-lock" || true)
      if [ "$owner" = "$display_pid" ] && [ -S "/tmp/.X11-unix/X$n" ]; then
        display_num=$n
        return 0
      fi
      kill "$display_pid" 2>/dev/null || true
      wait "$display_pid" 2>/dev/null || true
      display_pid=""
    fi
    n=$((n + 1))
  done
  echo "no free display number from :$1" >&2
  return 1
}

# $1: the Wine prefix whose server (and so every program of it) is ended.
end_display() {
  WINEPREFIX="$1" wineserver -k >/dev/null 2>&1 || true
  if [ -n "${display_pid:-}" ]; then
    kill "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
  fi
}

# The lanes' displays and prefixes that wine-run.sh made in the build $1 (see there): each lane's
# file names its display's server; that server and the prefix's Wine programs are ended.
end_lanes() {
  local file num pid lane
  for file in "$1"/lanes/*.display; do
    [ -f "$file" ] || continue
    lane=$(basename "$file" .display)
    WINEPREFIX="$1/wineprefix-lane$lane" wineserver -k >/dev/null 2>&1 || true
    read -r num pid <"$file" || true
    if [ -n "${pid:-}" ] && [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X$num-lock" || true)" = "$pid" ]; then
      kill "$pid" 2>/dev/null || true
    fi
    rm -f "$file"
  done
}
