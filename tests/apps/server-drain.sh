#!/usr/bin/env bash
# `yut server` as an orchestrator runs it: the admin port answers, the fleet sidecar (a small
# recording HTTP server here) is told /ready once the server listens and /health after, SIGTERM
# drains (readiness 503) and the process exits 0 and tells the sidecar /shutdown; a second signal
# ends a drain that would otherwise wait for a match.
#   server-drain.sh YUT WORKDIR
set -euo pipefail
yut=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
export YUT_TOKEN_SECRET=server-drain-test-secret-of-32-bytes

# Waits up to 10 s for a line matching the pattern in a file.
wait_for() {
  for _ in $(seq 1 200); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "no '$2' in $1: $(cat "$1")"
}

# The sidecar: answers every POST 200 and appends its path to calls.txt.
python3 - "$work" > "$work/sidecar.out" 2>&1 <<'PY' &
import http.server, sys
work = sys.argv[1]
class Recorder(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with open(work + "/calls.txt", "a") as f:
            f.write(self.path + "\n")
        self.send_response(200)
        self.end_headers()
        self.wfile.write(b"{}")
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Recorder)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
sidecar=$!
trap 'kill $sidecar 2>/dev/null || true' EXIT
wait_for "$work/sidecar.out" '^[0-9]'
sdk_port=$(head -n 1 "$work/sidecar.out")

AGONES_SDK_HTTP_PORT=$sdk_port "$yut" server --port 0 --admin-port 0 --health-seconds 0.1 > "$work/server.out" 2>&1 &
server=$!
wait_for "$work/server.out" 'admin port 127.0.0.1:[0-9]*$'
admin=$(grep -o 'admin port 127.0.0.1:[0-9]*$' "$work/server.out" | cut -d: -f2)
[ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$admin/healthz")" = 200 ] || fail "/healthz is not 200"
[ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$admin/readyz")" = 200 ] || fail "/readyz is not 200"
# Read whole before matching: grep -q stops at the first match, and curl cut off mid-body fails the pipe.
metrics=$(curl -s "http://127.0.0.1:$admin/metrics")
grep -q '^yut_draining 0$' <<<"$metrics" || fail "/metrics has no draining gauge at 0"
wait_for "$work/calls.txt" '/health'
[ "$(head -n 1 "$work/calls.txt")" = /ready ] || fail "the first sidecar call was not /ready: $(cat "$work/calls.txt")"

kill -TERM $server
status=0
wait $server || status=$?
[ "$status" = 0 ] || fail "after SIGTERM the server exited $status ($(cat "$work/server.out"))"
grep -q 'drained: every room has closed' "$work/server.out" || fail "no drain in the log"
[ "$(tail -n 1 "$work/calls.txt")" = /shutdown ] || fail "the last sidecar call was not /shutdown: $(cat "$work/calls.txt")"

# A drain with a match still playing (no player acts, long phases): readiness says so at once, and
# a second signal ends it.
"$yut" server --port 0 --admin-port 0 --fill-wait 0 --throw-seconds 600 > "$work/second.out" 2>&1 &
server=$!
wait_for "$work/second.out" 'admin port 127.0.0.1:[0-9]*$'
admin=$(grep -o 'admin port 127.0.0.1:[0-9]*$' "$work/second.out" | cut -d: -f2)
game=$(grep -o 'listening on 127.0.0.1:[0-9]*,' "$work/second.out" | tr -dc '0-9.:' | cut -d: -f2)
token=$("$yut" token --user-id 5 --name mina --ttl 600)
# A link request (338, the token) held open while the match plays.
python3 - "$game" "$token" > "$work/client.out" 2>&1 <<'PY' &
import socket, struct, sys, time
port, token = int(sys.argv[1]), sys.argv[2].encode()
s = socket.create_connection(("127.0.0.1", port))
s.sendall(struct.pack(">ii", len(token) + 4, 338) + token)  # length counts the code
time.sleep(30)
PY
client=$!
trap 'kill $sidecar $client 2>/dev/null || true' EXIT
wait_for "$work/second.out" 'room 1 started'
kill -TERM $server
for _ in $(seq 1 100); do
  body=$(curl -s "http://127.0.0.1:$admin/readyz" || true)
  case "$body" in draining*) break ;; esac
  sleep 0.05
done
case "$body" in "draining: 1 rooms still playing") ;; *) fail "/readyz while draining said '$body'" ;; esac
kill -INT $server
status=0
wait $server || status=$?
[ "$status" = 0 ] || fail "after the second signal the server exited $status"
grep -q 'a second signal: stopping now' "$work/second.out" || fail "the second signal was not logged"
grep -q 'stopped with 1 match unfinished: counted abandoned' "$work/second.out" || fail "the unfinished match was not counted"
echo "server-drain: ok"
