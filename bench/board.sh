#!/usr/bin/env bash
# The leaderboard service's figures on loopback: reports per second through one and through four
# service processes on a local 3-master cluster (a replica each), then the top-20 latency with
# 1,000,000 players on the board. Everything it starts lives in a temporary folder and is
# stopped at the end.
# Usage: bench/board.sh [BUILD_DIR]   (default build)
# PLAYERS (default 4000: 40,000 reports a run), CONNECTIONS (default 64), MIN_REPLICAS (default
# 1: every report waits for its replica, as the cluster tests run), TOP_PLAYERS (1000000).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench=$build/server/pp_board_bench
service=$build/server/puddle-panic-board
players=${PLAYERS:-4000}
connections=${CONNECTIONS:-64}
replicas=${MIN_REPLICAS:-1}
work=$(mktemp -d)
base=${BASEPORT:-27100}
pids=()
stop_services() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
}
cleanup() {
  stop_services
  tools/redis/cluster.sh stop "$work/redis" || true
  rm -rf "$work"
}
trap cleanup EXIT

tools/redis/cluster.sh start "$work/redis" "$base" >/dev/null
seeds="127.0.0.1:$base,127.0.0.1:$((base + 1)),127.0.0.1:$((base + 2))"
head -c 48 /dev/urandom >"$work/key"

start_services() {  # count; sets $targets
  local list=()
  for i in $(seq 0 $(($1 - 1))); do
    local port=$((base + 100 + i))
    "$service" --listen "127.0.0.1:$port" --cluster "$seeds" --key-file "$work/key" \
      --min-replicas "$replicas" --threads 64 --sign-ins-per-minute 100000000 \
      2>"$work/service-$i.log" &
    pids+=($!)
    list+=("127.0.0.1:$port")
  done
  for t in "${list[@]}"; do
    for _ in $(seq 100); do
      (exec 3<>"/dev/tcp/${t%:*}/${t##*:}") 2>/dev/null && break
      sleep 0.05
    done
  done
  targets=$(IFS=,; echo "${list[*]}")
}

echo "min replicas per write: $replicas"
start_services 1
"$bench" reports "$targets" "$players" "$connections"
stop_services
start_services 4
"$bench" reports "$targets" "$players" "$connections"
"$bench" top "${targets%%,*}" "$seeds" "${TOP_PLAYERS:-1000000}" 5000
