#!/usr/bin/env bash
# A whole match in a window, as a person plays it with `yut client` against `yut server`: the
# server's time-outs and bots play it, the result screen stays up after the results until the
# person presses its OK (a real pointer click, through the X server's test extension), and the
# client then exits 0. Runs on $DISPLAY, or on an X virtual frame buffer of its own when there is
# none; skipped (77) when neither exists.
#   client-window.sh YUT WORKDIR
set -euo pipefail
yut=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
export XDG_CONFIG_HOME=$work/config
export YUT_TOKEN_SECRET=client-window-test-secret-of-32-bytes
export SDL_AUDIODRIVER=dummy
# Under the address sanitizer, a real window loads system libraries (the session bus, the X and GL
# drivers, unloaded again at exit) whose own allocations are reported as leaks; the module's leaks
# are checked by the headless tests, which run the same code without them.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

command -v python3 > /dev/null || skip "no python3 to drive the pointer"
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb > /dev/null || skip "no X display and no Xvfb (run under xvfb-run to check the window)"
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1280x720x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
  pids+=($!)
  read -r -t 10 -u "$fd" number || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$number
fi

# Presses the primary button at a point of the root window, then reads back where the pointer is.
click() {
  python3 - "$1" "$2" <<'PY'
import ctypes, ctypes.util, sys
x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
x, y = int(float(sys.argv[1])), int(float(sys.argv[2]))
xtst.XTestFakeMotionEvent(ctypes.c_void_p(display), -1, x, y, 0)
x11.XSync(ctypes.c_void_p(display), 0)
for pressed in (1, 0):
    xtst.XTestFakeButtonEvent(ctypes.c_void_p(display), 1, pressed, 30)
    x11.XSync(ctypes.c_void_p(display), 0)
x11.XCloseDisplay(ctypes.c_void_p(display))
PY
}
python3 -c 'import ctypes, ctypes.util, sys; ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")' 2> /dev/null ||
  skip "no X test extension library to drive the pointer"

"$yut" server --port 0 --fill-wait 0 --pace fast --throw-seconds 0.2 --move-seconds 0.2 --seed 7 > "$work/server.out" 2>&1 &
pids+=($!)
for _ in $(seq 1 200); do grep -q 'listening on 127.0.0.1:[0-9]*' "$work/server.out" && break; sleep 0.05; done
port=$(grep -o -m1 'listening on 127.0.0.1:[0-9]*' "$work/server.out" | head -n1 | cut -d: -f2)
[ -n "$port" ] || fail "the server did not start: $(cat "$work/server.out")"
token=$("$yut" token --user-id 7 --name window-test --ttl 600)
printf '%s\n127.0.0.1\nFalse\nFalse\nen\n%s' "$token" "$port" > "$work/session.txt"

# Waits for the result screen of the run `pid` (writing its live scene to `scene`), checks that it
# stays up, presses its OK and expects the run to exit 0.
confirm_result_screen() {
  local pid=$1 scene=$2 err=$3 name=$4 point="" status=0
  for _ in $(seq 1 1800); do  # 90 s
    kill -0 "$pid" 2> /dev/null || break
    point=$(confirm_point "$scene")
    [ -n "$point" ] && break
    sleep 0.05
  done
  if [ -z "$point" ]; then
    kill -0 "$pid" 2> /dev/null || wait "$pid" || status=$?
    fail "$name: no result screen to confirm (exit $status): $(tail -n 5 "$err")"
  fi
  # The result screen waits for the person: still up two seconds after the results.
  sleep 2
  kill -0 "$pid" 2> /dev/null || fail "$name closed by itself after the results: $(tail -n 5 "$err")"
  [ -n "$(confirm_point "$scene")" ] || fail "$name: the result screen went away by itself"
  # The window's place on the screen (a window manager may have moved it).
  local origin px py ox oy
  origin=$(xwininfo -name "Yut Nori" 2> /dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x+0, y+0}' || true)
  read -r px py <<< "$point"
  read -r ox oy <<< "${origin:-0 0}"
  click "$(python3 -c "print($px + $ox)")" "$(python3 -c "print($py + $oy)")"
  for _ in $(seq 1 200); do kill -0 "$pid" 2> /dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2> /dev/null && fail "$name did not close after the OK was pressed"
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "$name exited $status after the OK: $(tail -n 5 "$err")"
}

# The confirm button's centre in window pixels once the result screen shows it, read from the
# live scene dump; empty until then.
confirm_point() {
  python3 - "$1" <<'PY' 2> /dev/null || true
import json, sys
scene = json.load(open(sys.argv[1]))
for o in scene["objects"]:
    if o["path"].endswith("ResultScreen/Confirm") and o["activeInHierarchy"] and o["rect"]:
        x, y, w, h = o["rect"]
        print(x + w / 2, y + h / 2)
PY
}

"$yut" client --session-file "$work/session.txt" --size 1280x720 --inspect "$work/client.json" \
  > "$work/client.out" 2> "$work/client.err" &
client=$!
pids+=($client)
confirm_result_screen $client "$work/client.json" "$work/client.err" "yut client"
grep -q "wins the match" "$work/client.out" || fail "the client's transcript shows no results"
# Exit 0 after the OK is the module finishing the activity (the console keeps to warnings).

# A recorded match watched again waits for the person in the same way.
"$yut" play --headless --seed 11 --turn-seconds 0.05 --record "$work/match.yutreplay" > /dev/null 2> "$work/play.err" ||
  fail "yut play --record exited $? ($(cat "$work/play.err"))"
"$yut" replay "$work/match.yutreplay" --speed 2 --size 1280x720 --inspect "$work/replay.json" \
  > "$work/replay.out" 2> "$work/replay.err" &
replay=$!
pids+=($replay)
confirm_result_screen $replay "$work/replay.json" "$work/replay.err" "yut replay"
echo "client window: ok"
