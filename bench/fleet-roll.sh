#!/usr/bin/env bash
# A fleet on one machine, rolled under load with no match lost: SERVERS game servers on one shared
# secret, the seat router (`yut router`) in front of them, and `yut load --router` with ROOMS rooms
# that keep playing; then every server in turn is rolled (SIGTERM, wait for its exit after its
# drain, a new one started on the same ports, wait until it is ready) while the load goes on.
#
#   bench/fleet-roll.sh [YUT] [WORKDIR]     (defaults: build/yut, /tmp/yut-fleet-roll)
#   ROOMS=1000 SERVERS=8 THINK_MS=100 WARM_SECONDS=30 LOAD_SECONDS=480 PROCS=4 PROBE_ROOMS=20 bench/fleet-roll.sh
# LOAD_SECONDS bounds the main load: it must outlast the roll (the script waits for its report).
#
# It prints the rolled servers' own counts (matches started, finished and abandoned, logins told no
# game can start while draining), the load tool's report (errors, closed links, refused logins sent
# elsewhere), the action-to-broadcast p99 of a small probe load before and during the roll, the admin
# port's latency under the load, and how long the roll took.
set -euo pipefail
yut=$(realpath "${1:-build/yut}")
work=${2:-/tmp/yut-fleet-roll}
rooms=${ROOMS:-1000}
servers=${SERVERS:-8}
think=${THINK_MS:-100}
warm=${WARM_SECONDS:-30}
load_seconds=${LOAD_SECONDS:-480}
procs=${PROCS:-4}
probe_rooms=${PROBE_ROOMS:-20}
base_game=${BASE_PORT:-17000}
base_admin=$((base_game + 1000))
router_port=$((base_game + 2000))
rm -rf "$work" && mkdir -p "$work"
head -c 32 /dev/urandom | base64 > "$work/secret"
log() { echo "[fleet $(date +%H:%M:%S)] $*" >&2; }

declare -a pids
start_server() {
  local i=$1
  "$yut" server --port $((base_game + i)) --admin-port $((base_admin + i)) --secret-file "$work/secret" \
    --pace fast --fill-wait 3 --threads 1 --drain-seconds 300 --log-level warning --players-db "$work/players.db" \
    >> "$work/server-$i.log" 2>&1 &
  pids[$i]=$!
}
wait_ready() {
  local i=$1
  for _ in $(seq 1 200); do
    [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$((base_admin + i))/readyz")" = 200 ] && return 0
    sleep 0.05
  done
  log "server $i never became ready"; exit 1
}
cleanup() {
  for pid in ${load:-} ${probe_pid:-}; do kill -TERM "$pid" 2>/dev/null || true; done
  # Servers: the first signal drains, the second stops at once.
  for pid in "${pids[@]}" ${router:-}; do kill -INT "$pid" 2>/dev/null || true; done
  sleep 0.5
  for pid in "${pids[@]}"; do kill -INT "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

list=""
for i in $(seq 1 "$servers"); do
  start_server "$i"
  list+="${list:+,}127.0.0.1:$((base_game + i))/$((base_admin + i))"
done
for i in $(seq 1 "$servers"); do wait_ready "$i"; done
"$yut" router --port "$router_port" --servers "$list" --secret-file "$work/secret" --fill-wait 1 > "$work/router.log" 2>&1 &
router=$!
for _ in $(seq 1 100); do grep -q listening "$work/router.log" && break; sleep 0.05; done
log "$servers servers and the router are up; $rooms rooms start (think $think ms)"

"$yut" load --router "127.0.0.1:$router_port" --rooms "$rooms" --matches 1000 --think-ms "$think" --ramp 10 \
  --procs "$procs" --max-seconds "$load_seconds" > "$work/load.txt" 2> "$work/load.progress" &
load=$!

# A small routed load of one match per client: its action p99 is what players see meanwhile. It
# ends with its matches (a load cut short would leave seats held for their resume, which a drain
# waits for).
probe() {  # probe NAME
  "$yut" load --router "127.0.0.1:$router_port" --rooms "$probe_rooms" --matches 1 --think-ms "$think" \
    --first-user-id 9000000 --max-seconds 120 > "$work/probe-$1.txt" 2> /dev/null || true
}
sleep "$warm"
log "load progress: $(tail -n 1 "$work/load.progress")"
probe before

# The admin port's latency while the load plays: /metrics and /readyz of one server, 100 times each.
for path in metrics readyz; do
  for _ in $(seq 1 100); do
    curl -s -o /dev/null -w '%{time_total}\n' "http://127.0.0.1:$((base_admin + 1))/$path"
  done | sort -n > "$work/admin-$path.txt"
done

log "rolling"
roll_start=$(date +%s.%N)
touch "$work/rolling"
(n=0; while [ -e "$work/rolling" ]; do n=$((n + 1)); probe "during-$n"; done) &
probe_pid=$!
for i in $(seq 1 "$servers"); do
  drain_start=$(date +%s.%N)
  kill -TERM "${pids[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  [ "$status" = 0 ] || { log "server $i exited $status"; exit 1; }
  start_server "$i"
  wait_ready "$i"
  log "server $i rolled in $(echo "$(date +%s.%N) - $drain_start" | bc) s; load: $(tail -n 1 "$work/load.progress")"
done
roll_seconds=$(echo "$(date +%s.%N) - $roll_start" | bc)
rm -f "$work/rolling"
wait "$probe_pid" || true
probe_pid=""
log "roll done in $roll_seconds s; waiting for the load to end"
wait "$load" || true
load=""

# The rolled servers: the first "yut server stopped:" line of each server's log.
started=0 finished=0 abandoned=0 refused=0
for i in $(seq 1 "$servers"); do
  line=$(grep -m 1 'yut server stopped: ' "$work/server-$i.log")
  read -r s f a r < <(sed -E 's/.*stopped: ([0-9]+) matches started, ([0-9]+) finished, ([0-9]+) abandoned; ([0-9]+) logins.*/\1 \2 \3 \4/' <<< "$line")
  started=$((started + s)) finished=$((finished + f)) abandoned=$((abandoned + a)) refused=$((refused + r))
done
pct() { awk -v p="$2" '{v[NR]=$1} END {i=int(NR*p); if (i<1) i=1; printf "%.1f", v[i]*1000}' "$1"; }
echo "== fleet roll: $servers servers, $rooms rooms thinking $think ms"
echo "rolled servers: $started matches started, $finished finished, $abandoned abandoned, $((started - finished - abandoned)) lost; $refused logins told no game can start while draining"
echo "roll: $roll_seconds s for $servers servers"
echo "action p99 of a $probe_rooms-room probe before the roll: $(grep -o 'action-to-broadcast latency: .*' "$work/probe-before.txt")"
for f in "$work"/probe-during-*.txt; do
  echo "action p99 of a $probe_rooms-room probe during the roll ($(basename "$f" .txt)): $(grep -o 'action-to-broadcast latency: .*' "$f")"
done
echo "admin port under the load: /metrics p50 $(pct "$work/admin-metrics.txt" 0.5) ms, p99 $(pct "$work/admin-metrics.txt" 0.99) ms; /readyz p50 $(pct "$work/admin-readyz.txt" 0.5) ms, p99 $(pct "$work/admin-readyz.txt" 0.99) ms"
echo "-- the main load ($load_seconds s):"
cat "$work/load.txt"
