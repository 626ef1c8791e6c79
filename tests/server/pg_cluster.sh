#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: pg_cluster.sh start DIR | stop DIR.
#
# start makes a cluster in DIR that listens on 127.0.0.1 only (and on a socket in DIR), on a
# free port it picks, trusts local connections and skips fsync, and prints one line: its libpq
# URI. stop stops it; removing DIR is the caller's. As root the cluster runs as nobody, since
# initdb refuses root. Exits 77, with one line on stderr, when PostgreSQL's server programs
# are not installed.
set -euo pipefail

# Attempts at a random port before giving up: another program may take one between the
# check and the start.
port_attempts=20
# The ports tried: above the usual services, below the kernel's ephemeral range.
port_base=20000
port_span=12000

usage() {
    echo "usage: pg_cluster.sh start DIR | stop DIR" >&2
    exit 2
}

[ $# -eq 2 ] || usage
action=$1
dir=$2
case $action in start | stop) ;; *) usage ;; esac

# Debian keeps each major version's programs in a directory of its own; the newest wins.
bindir=$(printf '%s\n' /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
if [ ! -x "$bindir/initdb" ]; then
    bindir=$(dirname "$(command -v initdb 2>/dev/null || echo /none/initdb)")
fi
if [ ! -x "$bindir/initdb" ] || [ ! -x "$bindir/pg_ctl" ]; then
    echo "pg_cluster.sh: PostgreSQL's server programs (initdb, pg_ctl) are not installed" >&2
    exit 77
fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    if ! id nobody >/dev/null 2>&1; then
        echo "pg_cluster.sh: running as root, and there is no user nobody to run PostgreSQL" >&2
        exit 1
    fi
    as_owner=(runuser -u nobody --)
fi

if [ "$action" = stop ]; then
    [ -f "$dir/data/postmaster.pid" ] || exit 0
    cd "$dir"
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
    exit 0
fi

case $dir in
/*) ;;
*) dir=$PWD/$dir ;;
esac
case $dir in
*"'"* | *\\*)
    echo "pg_cluster.sh: the directory's name may hold no quote or backslash: $dir" >&2
    exit 2
    ;;
esac
mkdir -p "$dir"
if [ -n "$(ls -A "$dir")" ]; then
    echo "pg_cluster.sh: $dir is not empty" >&2
    exit 1
fi
if [ ${#as_owner[@]} -gt 0 ]; then
    chown nobody "$dir"
fi
# The server's programs start in the working directory, which must be theirs to read.
cd "$dir"

if ! "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 \
    --no-locale --no-sync >"$dir/initdb.log" 2>&1; then
    echo "pg_cluster.sh: initdb failed:" >&2
    tail -n 20 "$dir/initdb.log" >&2
    exit 1
fi
cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$dir'
fsync = off
synchronous_commit = off
full_page_writes = off
EOF

for _ in $(seq "$port_attempts"); do
    port=$((port_base + RANDOM % port_span))
    # A port something answers on is taken.
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        continue
    fi
    rm -f "$dir/server.log"
    if "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -o "-p $port" \
        -w -t 60 start >/dev/null 2>&1; then
        echo "postgresql://postgres@127.0.0.1:$port/postgres"
        exit 0
    fi
    grep -q 'could not bind\|Address already in use' "$dir/server.log" 2>/dev/null || break
done
echo "pg_cluster.sh: the server did not start:" >&2
tail -n 20 "$dir/server.log" >&2 2>/dev/null || true
exit 1
