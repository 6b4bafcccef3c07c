# Shared by the hub benchmark scripts (sourced): building, free ports, starting servers, statistics.
# Every server started here is stopped when the script exits.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# BUILD relative to the working folder or else to the repository; unset, the working folder when it is a
# benchmark build (run from there as ../../bench/hub/run), or else build/bench.
if [ -n "${BUILD:-}" ]; then
  case $BUILD in /*) build=$BUILD ;; *) if [ -d "$BUILD" ]; then build=$(cd "$BUILD" && pwd); else build=$root/$BUILD; fi ;; esac
elif grep -qs '^TESSARION_BENCH:BOOL=ON' CMakeCache.txt; then
  build=$PWD
else
  build=$root/build/bench
fi
bin=$build/bin
# HUB_BINARY: the hub to measure instead of the one built here (an earlier build, to compare with).
hub_binary=${HUB_BINARY:-$bin/tessarion-hub}
work=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

build_bench() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARION_BENCH=ON -DTESSARION_TESTS=OFF >/dev/null
  cmake --build "$build" --target tessarion-hub hub_load >/dev/null
  ulimit -n "$(ulimit -Hn)"
}

# Listening ports come from outside the kernel's range for outgoing connections: thousands of benchmark
# connections take local ports from that range, and one of them may hold the port picked before the server
# binds it.
read -r outgoing_low outgoing_high </proc/sys/net/ipv4/ip_local_port_range
if [ "$outgoing_low" -ge 11024 ]; then port_base=10000; port_span=$((outgoing_low - 10000))
elif [ "$outgoing_high" -le 64511 ]; then port_base=$((outgoing_high + 1)); port_span=$((65535 - outgoing_high))
else echo "no listening ports outside ip_local_port_range ($outgoing_low-$outgoing_high)" >&2; exit 1; fi

free_port() {
  local candidate
  for _ in $(seq 50); do
    candidate=$((port_base + (RANDOM * 32768 + RANDOM) % port_span))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then echo "$candidate"; return; fi
  done
  echo "no free port" >&2; exit 1
}

wait_port() {
  for _ in $(seq 200); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return; sleep 0.05; done
  echo "nothing listens on $1" >&2; exit 1
}

# The servers' secret of this run, shared by every hub started here (tickets of one are valid on all).
secret_file=$work/server-secret.key
(umask 077; head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$secret_file")

# start_hub NAME FLAGS...: a hub on a free port; sets hub_port and hub_pid.
start_hub() {
  local name=$1; shift
  # A log of an earlier hub of this name must not name its port before this one has truncated it.
  rm -f "$work/$name.log"
  "$hub_binary" --port "$(free_port)" --secret-file "$secret_file" "$@" 2>"$work/$name.log" &
  hub_pid=$!; started+=("$hub_pid")
  hub_port=
  # Until the log names the port (a line read while being written may not name it yet), or the hub exits.
  for _ in $(seq 600); do
    # (The log may not exist yet: under pipefail a failing sed would end the script.)
    hub_port=$(sed -nE 's/.*listening on [^ ]*:([0-9]+) \(.*/\1/p' "$work/$name.log" 2>/dev/null | head -n1 || true)
    [ -n "$hub_port" ] && break
    kill -0 "$hub_pid" 2>/dev/null || { sleep 0.1; break; }
    sleep 0.05
  done
  [ -n "$hub_port" ] || hub_port=$(sed -nE 's/.*listening on [^ ]*:([0-9]+) \(.*/\1/p' "$work/$name.log" | head -n1)
  if [ -z "$hub_port" ]; then
    cat "$work/$name.log"
    kill -0 "$hub_pid" 2>/dev/null && echo "hub $name (pid $hub_pid) names no port" >&2 || echo "hub $name exited" >&2
    exit 1
  fi
}

# start_redis [FLAGS...]: sets redis_port and redis_pid.
start_redis() {
  redis_port=$(free_port)
  redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no --dir "$work" \
    --logfile "$work/redis-$redis_port.log" --daemonize no "$@" &
  redis_pid=$!; started+=("$redis_pid")
  wait_port "$redis_port"
}

# start_nats: sets nats_port and nats_pid.
start_nats() {
  nats_port=$(free_port)
  nats-server -a 127.0.0.1 -p "$nats_port" -l "$work/nats-$nats_port.log" &
  nats_pid=$!; started+=("$nats_pid")
  wait_port "$nats_port"
}

stop_pid() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# field NAME: the value of NAME= in key=value lines on stdin, one per line.
field() { tr ' ' '\n' | sed -n "s/^$1=//p"; }
# spread: "median (min-max)" of numbers on stdin.
spread() { sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
  printf "%.0f (%.0f-%.0f)", m, v[1], v[NR] }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }
load() { timeout 300 "$bin/hub_load" "$@"; }
