#!/bin/sh
# Runs a program with its own folder mounted read-only, as an installed program's folder
# is to its user. A private user and mount namespace does it without privileges, and the
# mount is gone when the program ends.
# Usage: read_only_program_dir.sh PROGRAM [ARGUMENT...]
set -eu
exec unshare --map-root-user --mount sh -c '
  dir=$(dirname "$1")
  mount --bind "$dir" "$dir" && mount -o remount,bind,ro "$dir" && exec "$@"' sh "$@"
