#!/usr/bin/env bash
# Makes the test key pairs and the signed release fixtures again.
# Test keys only: they have no password and sign nothing real.
set -euo pipefail
cd "$(dirname "$0")"
minisign -G -f -W -p test.pub -s test.key >/dev/null
minisign -G -f -W -p other.pub -s other.key >/dev/null
printf 'Velbrook release fixture\n' > release.bin
# A trusted comment that names the release with the given version.
comment() {
  printf 'timestamp:%s\tfile:release.bin\tversion:%s' "$(date +%s)" "$1"
}
sign() {
  minisign -S "$@" -m release.bin >/dev/null
}
sign -s test.key -x release.bin.minisig -t "$(comment 20.22.3.15)"
sign -l -s test.key -x release.bin.legacy.minisig -t "$(comment 20.22.3.15)"
sign -s other.key -x release.bin.other.minisig -t "$(comment 20.22.3.15)"
# An older release's signature, and one with minisign's own comment.
sign -s test.key -x release.bin.older.minisig -t "$(comment 20.22.3.14)"
sign -s test.key -x release.bin.unversioned.minisig
