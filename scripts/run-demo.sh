#!/usr/bin/env bash
# Sets up, builds and runs the main job on the embedded demo host database: with a display the
# report window opens through the plug-in's exports; without one the demo day's report is
# written to out/ as PDF, as a PNG of page 1 and as a CSV of its half carcasses.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
scripts/build.sh build >/dev/null

DB="${R10_DEMO_DB:-build/demo.db}"
# The demo's credentials: taken from the environment, else made up once per demo database and
# kept beside it, readable by this user only. Never a password written in the product.
SECRETS="${DB%.db}.env"
if [[ -f "$SECRETS" ]]; then
  # shellcheck disable=SC1090
  source "$SECRETS"
fi
if [[ ! -f "$DB" ]]; then
  random() { head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20; }
  R10_DEMO_USER="${R10_DEMO_USER:-DEMO}"
  R10_DEMO_PASSWORD="${R10_DEMO_PASSWORD:-$(random)}"
  R10_ROLE_PASSWORD="${R10_ROLE_PASSWORD:-$(random)}"
  R10_DEMO_DATE="${R10_DEMO_DATE:-$(date +%Y-%m-%d)}"
  (umask 077 && printf 'R10_DEMO_USER=%q\nR10_DEMO_PASSWORD=%q\nR10_ROLE_PASSWORD=%q\nR10_DEMO_DATE=%q\n' \
    "$R10_DEMO_USER" "$R10_DEMO_PASSWORD" "$R10_ROLE_PASSWORD" "$R10_DEMO_DATE" >"$SECRETS")
  export R10_DEMO_USER R10_DEMO_PASSWORD R10_ROLE_PASSWORD
  build/r10host demo-db "$DB" --date "$R10_DEMO_DATE"
fi
export R10_ROLE_PASSWORD R10_DB_PASSWORD="$R10_DEMO_PASSWORD"
build/r10host summary "$DB"

DAY="${R10_DEMO_DATE:-$(date +%Y-%m-%d)}"
DDMMYYYY="$(date -d "$DAY" +%d/%m/%Y)"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -z "${R10_DEMO_HEADLESS:-}" ]]; then
  echo "Opening the report window; choose the date $DDMMYYYY and press Visualiza (Ctrl+F finds a text in the preview)."
  build/r10host --server "sqlite:$DB" --user "$R10_DEMO_USER" --company 1 window
else
  mkdir -p out
  PDF="out/R10-$DAY.pdf"
  PNG="out/R10-$DAY-page1.png"
  CSV="out/R10-$DAY.csv"
  QT_QPA_PLATFORM=offscreen build/r10host --server "sqlite:$DB" --user "$R10_DEMO_USER" --company 1 \
    report --date "$DDMMYYYY" --pdf "$PDF" --png "$PNG" --csv "$CSV"
fi
