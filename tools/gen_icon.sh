#!/usr/bin/env bash
# Redraws the desktop icon (packaging/com.example.tarvello.png, 256 x 256)
# from the SVG that tools/art/app_icon.py writes (needs python3 and
# rsvg-convert from librsvg2-bin, plus the DejaVu fonts).
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
command -v rsvg-convert >/dev/null || { echo "rsvg-convert not found (apt-get install librsvg2-bin)" >&2; exit 1; }

python3 "$ROOT/tools/art/app_icon.py" "$WORK/icon.svg" 256
rsvg-convert -o "$ROOT/packaging/com.example.tarvello.png" "$WORK/icon.svg"
echo "drew packaging/com.example.tarvello.png"
