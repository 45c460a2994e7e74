#!/usr/bin/env bash
# Makes the test key pairs and the signed release fixtures again.
# Test keys only: they have no password and sign nothing real.
set -euo pipefail
cd "$(dirname "$0")"
minisign -G -f -W -p test.pub -s test.key >/dev/null
minisign -G -f -W -p other.pub -s other.key >/dev/null
printf 'Velbrook release fixture\n' > release.bin
minisign -S -s test.key -m release.bin -x release.bin.minisig -t 'release fixture' >/dev/null
minisign -S -l -s test.key -m release.bin -x release.bin.legacy.minisig -t 'release fixture' >/dev/null
minisign -S -s other.key -m release.bin -x release.bin.other.minisig -t 'release fixture' >/dev/null
