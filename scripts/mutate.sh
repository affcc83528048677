#!/usr/bin/env bash
# Mutation run over one source folder: scripts/mutate.sh FOLDER [TESTS] [--all] [--sample N]
# [--seed N] [--file TEXT] [--scenarios REGEX] [--list] (docs/testing.md; --help lists all).
set -euo pipefail
exec python3 "$(dirname "$0")/mutate.py" "$@"
