#!/usr/bin/env bash
# Starts and stops local Redis for the leaderboard service, every process on 127.0.0.1 with its
# files in DIR (no persistence: these are for development, tests and benchmarks).
#   cluster.sh start DIR [BASEPORT]   a cluster of 3 masters with one replica each on BASEPORT..+5
#                                     (default 7000); returns once every slot is served and every
#                                     replica has caught up. The cluster bus uses BASEPORT+10000..
#   cluster.sh single DIR [PORT]      one node (default 6379)
#   cluster.sh stop DIR               stops every node started in DIR
# CLUSTER_NODE_TIMEOUT (ms, default 2000) is how long a master may be silent before its replica
# takes over.
set -euo pipefail

cmd=${1:-}
dir=${2:-}
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  sed -n '2,10p' "$0" >&2
  exit 2
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

start_node() {  # port [cluster]
  local port=$1
  mkdir -p "$dir/$port"
  local extra=()
  if [ "${2:-}" = cluster ]; then
    extra=(--cluster-enabled yes --cluster-config-file "$dir/$port/nodes.conf"
      --cluster-node-timeout "${CLUSTER_NODE_TIMEOUT:-2000}")
  fi
  redis-server --port "$port" --bind 127.0.0.1 --daemonize yes --save "" --appendonly no \
    --dir "$dir/$port" --pidfile "$dir/$port.pid" --logfile "$dir/$port/redis.log" \
    "${extra[@]}"
}

wait_for() {  # what seconds command...
  local what=$1 seconds=$2
  shift 2
  local tries=$((seconds * 10))
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
      echo "cluster.sh: gave up waiting for $what" >&2
      return 1
    fi
    sleep 0.1
  done
}

ping() { [ "$(redis-cli -p "$1" ping 2>/dev/null)" = PONG ]; }
cluster_ok() {
  for p in "$@"; do
    redis-cli -p "$p" cluster info 2>/dev/null | grep -q '^cluster_state:ok' || return 1
  done
}
replicas_synced() {
  local replicas=0
  for p in "$@"; do
    local info
    info=$(redis-cli -p "$p" info replication 2>/dev/null) || return 1
    if grep -q '^role:slave' <<<"$info"; then
      grep -q '^master_link_status:up' <<<"$info" || return 1
      replicas=$((replicas + 1))
    fi
  done
  [ "$replicas" -eq 3 ]
}

case "$cmd" in
  start)
    base=${3:-7000}
    ports=()
    for i in 0 1 2 3 4 5; do ports+=($((base + i))); done
    for p in "${ports[@]}"; do start_node "$p" cluster; done
    for p in "${ports[@]}"; do wait_for "redis on port $p" 10 ping "$p"; done
    # The board's keys all live in its 16 shards' slots, so what a master serves is what share
    # of those 16 slots it holds. Equal thirds of the slot range would give the masters 5, 7
    # and 4 of them; these bounds give 5, 5 and 6 (keep them in step with server/Keys.h's
    # tags when the shard count or the tag changes). Each node gets its own config epoch, as
    # `redis-cli --cluster create` would do, so no two claim the same one.
    ranges=("0 5712" "5713 9777" "9778 16383")
    for i in 0 1 2 3 4 5; do
      redis-cli -p "${ports[$i]}" cluster set-config-epoch $((i + 1)) >/dev/null
    done
    for i in 0 1 2; do
      # shellcheck disable=SC2086 # two bounds
      redis-cli -p "${ports[$i]}" cluster addslotsrange ${ranges[$i]} >/dev/null
    done
    for p in "${ports[@]:1}"; do redis-cli -p "$p" cluster meet 127.0.0.1 "${ports[0]}" >/dev/null; done
    knows_all() {
      for p in "${ports[@]}"; do
        [ "$(redis-cli -p "$p" cluster nodes 2>/dev/null | grep -c -v handshake)" -eq 6 ] || return 1
      done
    }
    wait_for "the nodes to meet" 30 knows_all
    for i in 0 1 2; do
      master=$(redis-cli -p "${ports[$i]}" cluster myid)
      replicate() { [ "$(redis-cli -p "$1" cluster replicate "$2" 2>/dev/null)" = OK ]; }
      wait_for "port ${ports[$((i + 3))]} to follow ${ports[$i]}" 30 replicate "${ports[$((i + 3))]}" "$master"
    done
    wait_for "cluster_state:ok" 30 cluster_ok "${ports[@]}"
    wait_for "the replicas to catch up" 30 replicas_synced "${ports[@]}"
    echo "cluster up on 127.0.0.1:${ports[0]}..${ports[5]}"
    ;;
  single)
    port=${3:-6379}
    start_node "$port"
    wait_for "redis on port $port" 10 ping "$port"
    echo "redis up on 127.0.0.1:$port"
    ;;
  stop)
    shopt -s nullglob
    pids=()
    for f in "$dir"/*.pid; do
      pid=$(cat "$f")
      kill "$pid" 2>/dev/null && pids+=("$pid")
      rm -f "$f"
    done
    # Wait for them to go, so the ports are free for whoever comes next. A daemon that has
    # exited may stay a zombie until its adopter reaps it: that counts as gone.
    alive() {
      local state
      state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
      [ -n "$state" ] && [ "$state" != Z ]
    }
    for pid in "${pids[@]}"; do
      for _ in $(seq 100); do alive "$pid" || break; sleep 0.05; done
    done
    ;;
  *)
    echo "cluster.sh: unknown command $cmd (start, single or stop)" >&2
    exit 2
    ;;
esac
