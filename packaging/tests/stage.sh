#!/usr/bin/env bash
# Installs the build into a scratch root under /usr, the way a distribution lays it out.
# Usage: stage.sh <cmake> <build dir> <stage dir> [config]
set -euo pipefail

cmake=$1 build=$2 stage=$3 config=${4:-}

# A fresh root every time: files left from an earlier install must not make a check pass.
rm -rf "$stage"
args=(--install "$build" --prefix /usr)
[ -n "$config" ] && args+=(--config "$config")
DESTDIR=$stage "$cmake" "${args[@]}"
