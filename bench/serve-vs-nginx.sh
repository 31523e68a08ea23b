#!/bin/sh
# pomaret-cli serve against nginx serving a small static JSON file, on this machine, in one run:
# code lookups with keep-alive by wrk (requests per second and p99 latency, each server twice,
# taking turns), then the memory of 1,000 idle connections and a slowloris test against serve.
# Everything listens on 127.0.0.1 and stops at the end; each load is bounded in time.
# Installs wrk and nginx when they are missing. Usage: bench/serve-vs-nginx.sh [BUILD_DIR]
set -eu
BUILD=$(cd "${1:-build}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
SECONDS_EACH=${SECONDS_EACH:-10}
CONNECTIONS=${CONNECTIONS:-64}
if ! command -v wrk >/dev/null || ! command -v nginx >/dev/null; then
  # The package's own service is not started: only the nginx this script runs listens.
  policy=
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d && chmod +x /usr/sbin/policy-rc.d
    policy=ours
  fi
  status=0
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends wrk nginx \
    >/dev/null || status=$?
  [ -n "$policy" ] && rm -f /usr/sbin/policy-rc.d
  [ "$status" -eq 0 ] || exit "$status"
fi
NGINX=$(command -v nginx || echo /usr/sbin/nginx)
WORK=$(mktemp -d)
SERVE_PID=
NGINX_PID=
cleanup() {
  [ -n "$SERVE_PID" ] && kill "$SERVE_PID" 2>/dev/null || true
  [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

mkdir "$WORK/data" "$WORK/www"
# nginx's workers run as an unprivileged user: they must be able to read the file.
chmod 755 "$WORK" "$WORK/www"
"$BUILD/pomaret-cli" build --dir "$WORK/data" 2>/dev/null
SP=$(free_port)
"$BUILD/pomaret-cli" serve --dir "$WORK/data" --listen "127.0.0.1:$SP" --request-timeout 5 \
  2>"$WORK/serve.log" &
SERVE_PID=$!
NP=$(free_port)
cat >"$WORK/nginx.conf" <<CONF
worker_processes 2;
daemon off;
pid $WORK/nginx.pid;
error_log $WORK/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log off;
  keepalive_requests 1000000;
  client_body_temp_path $WORK/tmp; proxy_temp_path $WORK/tmp; fastcgi_temp_path $WORK/tmp;
  uwsgi_temp_path $WORK/tmp; scgi_temp_path $WORK/tmp;
  types { application/json json; }
  server { listen 127.0.0.1:$NP; root $WORK/www; }
}
CONF
mkdir "$WORK/tmp"
for i in $(seq 50); do curl -sf "http://127.0.0.1:$SP/healthz" >/dev/null && break; sleep 0.1; done
# The file nginx serves is the answer serve gives, so both send the same bytes.
curl -sf "http://127.0.0.1:$SP/v1/code/1000005" >"$WORK/www/code.json"
chmod 644 "$WORK/www/code.json"
"$NGINX" -c "$WORK/nginx.conf" -e "$WORK/nginx-error.log" &
NGINX_PID=$!
for i in $(seq 50); do curl -sf "http://127.0.0.1:$NP/code.json" >/dev/null && break; sleep 0.1; done

echo "machine: $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg); $(date -u +%H:%MZ)"
echo "busiest other processes:"
ps -eo pcpu,comm --sort=-pcpu | sed -n '2,6p'
echo "answer: $(wc -c <"$WORK/www/code.json") bytes; wrk -t2 -c$CONNECTIONS -d${SECONDS_EACH}s --latency"
run() {
  wrk -t2 -c"$CONNECTIONS" -d"${SECONDS_EACH}s" --latency "$2" >"$WORK/wrk.txt"
  rps=$(sed -n 's/^Requests\/sec: *//p' "$WORK/wrk.txt")
  p99=$(sed -n 's/^ *99% *//p' "$WORK/wrk.txt")
  errors=$(sed -n 's/^ *Non-2xx.*: *//p' "$WORK/wrk.txt")
  printf '%-6s %12s req/s   p99 %8s   %s\n' "$1" "$rps" "$p99" "${errors:+non-2xx $errors}"
  echo "$1 $rps" >>"$WORK/rates"
}
for round in 1 2; do
  run nginx "http://127.0.0.1:$NP/code.json"
  run serve "http://127.0.0.1:$SP/v1/code/1000005"
done
awk '$1=="nginx"{n+=$2} $1=="serve"{s+=$2} END {printf "serve / nginx: %.2f (target >= 0.5)\n", s/n}' \
  "$WORK/rates"

python3 "$HERE/serve_clients.py" idle "$SP" "$SERVE_PID" 1000 3
python3 "$HERE/serve_clients.py" slowloris "$SP" 200 8
