#!/usr/bin/env bash
# scripts/setup on a machine that lacks packages, with stand-ins for dpkg-query,
# apt-get and sudo: everything it prints goes to stderr, so a command chained
# after it (`scripts/setup && qor run ...`) owns stdout alone.
set -euo pipefail
setup=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT

cat >"$fake/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$fake/apt-get" <<'STUB'
#!/bin/sh
echo "Reading package lists... ($1)"
echo "apt-get: a warning of its own" >&2
STUB
cat >"$fake/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
chmod +x "$fake"/*

PATH="$fake:$PATH" "$setup" >"$fake/out" 2>"$fake/err"

if [[ -s "$fake/out" ]]; then
  echo "FAILED: setup wrote to stdout:" >&2
  cat "$fake/out" >&2
  exit 1
fi
for expected in "setup: installing" "Reading package lists... (update)" \
                "Reading package lists... (install)" "apt-get: a warning of its own"; do
  if ! grep -qF "$expected" "$fake/err"; then
    echo "FAILED: stderr lacks \"$expected\":" >&2
    cat "$fake/err" >&2
    exit 1
  fi
done
echo "setup wrote only to stderr"
