# Sourced by test.sh: a throw-away PostgreSQL cluster for the back-end's
# tests, run as an unprivileged user on loopback, in /tmp/moto-pg (or
# $MOTO_PG_DIR). Reuses a cluster that is already running. Exports
# MOTO_TEST_PG_URL; when PostgreSQL is missing or cannot start, says so and
# leaves it unset (those tests then skip with the reason).
_moto_pg_setup() {
  local root=${MOTO_PG_DIR:-/tmp/moto-pg}
  local bindir
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
    echo "postgres.sh: PostgreSQL is not installed (tools/packages/backend.test.txt); its tests will skip" >&2
    return 0
  fi
  # The server refuses to run as root: run it as nobody then.
  local run=()
  if [ "$(id -u)" -eq 0 ]; then run=(runuser -u nobody --); fi

  if [ -f "$root/url" ] && [ -f "$root/port" ] &&
     "$bindir/pg_isready" -q -h 127.0.0.1 -p "$(cat "$root/port")" 2>/dev/null; then
    MOTO_TEST_PG_URL=$(cat "$root/url")
    export MOTO_TEST_PG_URL
    return 0
  fi

  # Stale folder (machine restarted, server killed): start over.
  if [ -d "$root/data" ]; then
    "${run[@]}" "$bindir/pg_ctl" -D "$root/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$root"
  mkdir -p "$root" && chmod 0700 "$root" || return 0
  [ ${#run[@]} -gt 0 ] && chown nobody "$root"
  local password
  password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  ( umask 077; printf '%s\n' "$password" > "$root/pwfile" )
  [ ${#run[@]} -gt 0 ] && chown nobody "$root/pwfile"
  if ! "${run[@]}" "$bindir/initdb" -D "$root/data" -U moto --auth=scram-sha-256 --pwfile="$root/pwfile" \
       -E UTF8 --no-sync >"$root/initdb.log" 2>&1; then
    echo "postgres.sh: initdb failed (see $root/initdb.log); PostgreSQL tests will skip" >&2
    return 0
  fi
  rm -f "$root/pwfile"

  # A port of our own: try a few from a per-process start until one binds.
  local port base=$(( 20000 + $$ % 20000 )) started=0
  for port in $(seq "$base" $(( base + 20 ))); do
    if "${run[@]}" "$bindir/pg_ctl" -D "$root/data" -l "$root/server.log" -w -t 20 \
         -o "-p $port -k $root -c listen_addresses=127.0.0.1 -c max_connections=200" \
         start >/dev/null 2>&1; then
      started=1
      break
    fi
  done
  if [ "$started" -ne 1 ]; then
    echo "postgres.sh: PostgreSQL did not start (see $root/server.log); its tests will skip" >&2
    return 0
  fi
  if ! PGPASSWORD=$password "$bindir/createdb" -h 127.0.0.1 -p "$port" -U moto moto_test 2>"$root/createdb.log"; then
    echo "postgres.sh: createdb failed (see $root/createdb.log); PostgreSQL tests will skip" >&2
    return 0
  fi
  echo "$port" > "$root/port"
  ( umask 077; echo "postgresql://moto:$password@127.0.0.1:$port/moto_test" > "$root/url" )
  MOTO_TEST_PG_URL=$(cat "$root/url")
  export MOTO_TEST_PG_URL
}
_moto_pg_setup || true
unset -f _moto_pg_setup
