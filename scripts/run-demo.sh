#!/usr/bin/env bash
# Sets up, builds and runs the main job on the embedded demo host database.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
scripts/build.sh build >/dev/null

DB="${R10_DEMO_DB:-build/demo.db}"
if [[ ! -f "$DB" ]]; then
  build/r10host demo-db "$DB"
fi
build/r10host summary "$DB"
