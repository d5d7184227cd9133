#!/usr/bin/env bash
# The tests' private PostgreSQL cluster (CTest fixture "pgserver").
#   tests/pgserver.sh start POINTER_FILE   new cluster in a private folder under /tmp,
#                                          its folder written into POINTER_FILE
#   tests/pgserver.sh stop POINTER_FILE    stop it and remove its folder
# Without the PostgreSQL programs it says so and writes an empty pointer: the
# server tests then skip with that message.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cmd="$1"
pointer="$2"
case "$cmd" in
start)
  # /tmp: the user "postgres" can reach it when the tests run as root, and
  # the socket's path stays short
  dir="$(mktemp -d /tmp/fiscal-pgtest.XXXXXX)"
  "$here/../scripts/pgcluster.sh" start "$dir" --fast
  rc=$?
  if [ $rc -eq 3 ]; then
    rm -rf "$dir"
    : >"$pointer"
    echo "Testes do servidor PostgreSQL serão pulados: PostgreSQL não instalado."
    exit 0
  fi
  echo "$dir" >"$pointer"
  exit $rc
  ;;
stop)
  dir="$(cat "$pointer" 2>/dev/null || true)"
  if [ -n "$dir" ] && [ -d "$dir" ]; then
    "$here/../scripts/pgcluster.sh" stop "$dir"
    rm -rf "$dir"
  fi
  rm -f "$pointer"
  ;;
esac
