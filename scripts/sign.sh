#!/usr/bin/env bash
# Signs Windows programs in place (Authenticode, SHA-256, with osslsigncode) with the certificate
# the environment names; scripts/package.sh runs it on both programs, the installer and, through
# the installer maker's hook, the uninstaller the installer writes.
#
#   VISTREL_SIGN_PFX            the PKCS#12 file (.pfx) holding the key and its certificate chain
#   VISTREL_SIGN_PASSWORD       its password (set it, empty, for a file without one)
#   VISTREL_SIGN_TIMESTAMP_URL  optional: RFC 3161 time-stamp servers, tried in turn (space
#                               between them), so that the signature outlives the certificate
#
#   sign.sh FILE...
#
# The password goes to osslsigncode through a pipe, never on a command line (which every user
# of the machine can read) and never into a file or a log. A file that fails to sign is left
# as it was.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

log() { printf '[sign] %s\n' "$*" >&2; }

if [[ -z ${VISTREL_SIGN_PFX:-} ]]; then
    log "VISTREL_SIGN_PFX is not set: nothing to sign with"
    exit 2
fi
if [[ ! -r $VISTREL_SIGN_PFX || -d $VISTREL_SIGN_PFX ]]; then
    log "cannot read the certificate $VISTREL_SIGN_PFX (VISTREL_SIGN_PFX): give the path of a readable .pfx file"
    exit 1
fi
if [[ -z ${VISTREL_SIGN_PASSWORD+set} ]]; then
    log "VISTREL_SIGN_PASSWORD is not set: set it to the password of $VISTREL_SIGN_PFX (empty if it has none)"
    exit 1
fi
command -v osslsigncode >/dev/null || { log "osslsigncode is missing: run scripts/setup.sh"; exit 1; }

# The publisher's page, which the signature names beside the program's name.
publisher_url=$(sed -n 's/^PUBLISHER_URL=//p' "$ROOT/packaging/release.conf")
# osslsigncode takes an empty password for a failure to read one: a file without one is opened
# without it.
password=()
[[ -n $VISTREL_SIGN_PASSWORD ]] && password=(-readpass /dev/stdin)
timestamp=()
for url in ${VISTREL_SIGN_TIMESTAMP_URL:-}; do timestamp+=(-ts "$url"); done

# The signed copy is made beside each file and replaces it only when whole.
work=""
trap '[[ -n $work ]] && rm -rf "$work"' EXIT
for file in "$@"; do
    work=$(mktemp -d "$(dirname "$file")/.sign.XXXXXX")
    # The password comes in on standard input: printf is the shell's own, so it is on no
    # process's command line.
    if printf '%s' "$VISTREL_SIGN_PASSWORD" |
        osslsigncode sign -pkcs12 "$VISTREL_SIGN_PFX" "${password[@]}" -h sha256 \
            -n Vistrel -i "$publisher_url" "${timestamp[@]}" \
            -in "$file" -out "$work/signed" >"$work/log" 2>&1; then
        mv -f "$work/signed" "$file"
        log "signed $(basename "$file")${timestamp:+ and time-stamped}"
    else
        log "cannot sign $file with $VISTREL_SIGN_PFX${timestamp:+ (time stamp: $VISTREL_SIGN_TIMESTAMP_URL)}:"
        sed 's/^/    /' "$work/log" >&2
        exit 1
    fi
    rm -rf "$work"
    work=""
done
