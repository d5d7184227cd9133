#!/usr/bin/env bash
# A private PostgreSQL cluster for the server engine: its own data folder,
# reached only through a Unix socket in that folder (nothing on the network).
#
#   scripts/pgcluster.sh start DIR [--fast]   create when missing, start, print the connection
#   scripts/pgcluster.sh stop DIR             stop it (the data stays)
#   scripts/pgcluster.sh status DIR           exit 0 when it runs
#
# DIR/connection holds the administrator's connection string once started.
# As root the cluster belongs to the user "postgres" (initdb refuses root);
# otherwise to the calling user.  --fast (tests) turns off fsync.
# Exit 3 when the PostgreSQL programs are not installed.
set -euo pipefail

cmd="${1:-}"
dir="${2:-}"
fast="${3:-}"
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "uso: $0 start|stop|status PASTA [--fast]" >&2
  exit 2
fi

bin=""
for d in "$(pg_config --bindir 2>/dev/null || true)" /usr/lib/postgresql/15/bin; do
  if [ -n "$d" ] && [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then bin="$d"; break; fi
done
if [ -z "$bin" ]; then
  echo "PostgreSQL não está instalado (initdb e pg_ctl não encontrados): pacotes postgresql-15 e postgresql-15-orafce." >&2
  exit 3
fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then as_owner=(runuser -u postgres --); fi
port=5432

case "$cmd" in
start)
  mkdir -p "$dir"
  dir="$(cd "$dir" && pwd)"
  chmod 700 "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 \
      --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 || {
      cat "$dir/initdb.log" >&2
      exit 1
    }
    # The administrator through the private socket only; every other role
    # with its password.
    cat >"$dir/data/pg_hba.conf" <<'HBA'
local   all   postgres                 trust
local   all   all                      scram-sha-256
host    all   all        127.0.0.1/32  scram-sha-256
HBA
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir/data/pg_hba.conf"
    new=1
  fi
  if ! "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
    opts="-k $dir -p $port -h '' -c unix_socket_permissions=0700"
    [ "$fast" = "--fast" ] && opts="$opts -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$opts" start >/dev/null || {
      tail -20 "$dir/server.log" >&2
      exit 1
    }
  fi
  conn="host=$dir port=$port user=postgres dbname=postgres"
  if [ -n "${new:-}" ]; then
    # every database created from template1 has the Oracle functions
    psql -X -q -h "$dir" -p "$port" -U postgres -d template1 -c "CREATE EXTENSION IF NOT EXISTS orafce" >/dev/null || {
      echo "A extensão orafce não está instalada (pacote postgresql-15-orafce)." >&2
      exit 1
    }
  fi
  (umask 077; echo "$conn" >"$dir/connection")
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir/connection"
  echo "$conn"
  ;;
stop)
  if [ -f "$dir/data/PG_VERSION" ]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  ;;
status)
  "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1
  ;;
*)
  echo "uso: $0 start|stop|status PASTA [--fast]" >&2
  exit 2
  ;;
esac
