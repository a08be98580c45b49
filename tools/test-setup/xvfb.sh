# A virtual X display for the screenshot tests: Mesa's software renderer
# draws into it. Sourced by test.sh; exports DISPLAY. Reuses the server it
# started on an earlier run while that one still runs; Xvfb picks a free
# display number itself (-displayfd), so parallel checkouts do not collide.
moto_xvfb_start() {
  export LIBGL_ALWAYS_SOFTWARE=1
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "xvfb.sh: Xvfb is not installed; the screenshot tests will be skipped" >&2
    return 0
  fi
  local state="${TMPDIR:-/tmp}/moto-xvfb-$(id -u).state"
  local display="" pid=""
  if [ -r "$state" ]; then
    read -r display pid <"$state" || true
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && [ -S "/tmp/.X11-unix/X${display#:}" ]; then
      export DISPLAY="$display"
      return 0
    fi
  fi
  local fdfile
  fdfile=$(mktemp)
  # 24-bit screen big enough for a 1280x720 window with room to spare.
  setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1 </dev/null &
  pid=$!
  local tries=0
  while [ ! -s "$fdfile" ] && [ $tries -lt 100 ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.05
    tries=$((tries + 1))
  done
  display=$(head -n1 "$fdfile" | tr -dc '0-9')
  rm -f "$fdfile"
  if [ -z "$display" ]; then
    echo "xvfb.sh: Xvfb did not start; the screenshot tests will be skipped" >&2
    kill "$pid" 2>/dev/null || true
    return 0
  fi
  echo ":$display $pid" >"$state"
  export DISPLAY=":$display"
}
moto_xvfb_start
