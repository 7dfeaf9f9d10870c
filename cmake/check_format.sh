#!/bin/sh
# Fails, naming the files, where a C++ or JavaScript source of the repository is not laid out
# as `make format` lays it out (.clang-format with clang-format 14; .prettierrc.json with the
# Prettier that web/package.json pins).
set -u
cd "$(dirname "$0")/.."
status=0
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror || status=1
git ls-files -z '*.js' '*.mjs' | xargs -0 web/node_modules/.bin/prettier --check --log-level warn || status=1
[ "$status" = 0 ] || echo "Not laid out as make format lays it out: run make format." >&2
exit "$status"
