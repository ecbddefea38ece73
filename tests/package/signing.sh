#!/usr/bin/env bash
# The release signed as a maintainer signs it, with a certificate made for this run (a root, a
# code-signing certificate it issued in a .pfx whose password is made here too, and a local
# RFC 3161 time-stamp authority): every program it holds, the installer and the uninstaller the
# installer writes carry a signature osslsigncode verifies, time-stamped; the password is on no
# command line, in no log and in no file; a signing that fails leaves no release. The unsigned
# release in DIST carries no signature. With DISPLAY, the signed installer (compiled as a 64-bit
# program for this Wine) installs under Wine, and the uninstaller it wrote is signed and removes
# the program.
#   signing.sh DIST    (the unsigned release scripts/package.sh made from build/)
# Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
DIST=$(realpath "${1:-$ROOT/dist}")
source "$ROOT/tests/e2e/common.bash"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$ROOT/build/x86_64/CMakeCache.txt")
release=Vistrel-$version
WORK=$(mktemp -d /tmp/vistrel-signing.XXXXXX)
server=""
trap '[[ -n $server ]] && kill "$server" 2>/dev/null; rm -rf "$WORK"' EXIT
trap 'exit 1' TERM INT

# The throw-away certificates.
CERTS=$WORK/certs
SIGNER="Lumovant test signer"
mkdir -m 700 "$CERTS"
issue() {  # $1 file name, $2 common name, $3 the certificate's extensions
    openssl req -newkey rsa:2048 -nodes -keyout "$CERTS/$1.key" -out "$CERTS/$1.csr" -subj "/CN=$2" &&
        printf '%b' "$3" >"$CERTS/$1.ext" &&
        openssl x509 -req -in "$CERTS/$1.csr" -CA "$CERTS/root.pem" -CAkey "$CERTS/root.key" \
            -CAcreateserial -days 2 -out "$CERTS/$1.pem" -extfile "$CERTS/$1.ext"
} 2>/dev/null
PASSWORD=$(openssl rand -base64 24)
made_certificates() {
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$CERTS/root.key" -out "$CERTS/root.pem" \
        -days 2 -subj "/CN=Vistrel test root" -addext "basicConstraints=critical,CA:TRUE" \
        -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null &&
        issue signer "$SIGNER" 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' &&
        issue tsa "Vistrel test time stamps" 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=critical,timeStamping\n' &&
        printf '%s' "$PASSWORD" | openssl pkcs12 -export -inkey "$CERTS/signer.key" -in "$CERTS/signer.pem" \
            -certfile "$CERTS/root.pem" -out "$CERTS/signer.pfx" -passout stdin
}
check "a throw-away root, code-signing certificate (.pfx with a password of this run) and time-stamp authority are made" made_certificates

cat >"$CERTS/tsa.cnf" <<EOF
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = $CERTS/tsa.serial
signer_digest = sha256
default_policy = 1.2.3.4.1
other_policies = 1.2.3.4.2
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
EOF
echo 01 >"$CERTS/tsa.serial"
python3 "$ROOT/tests/package/tools/timestamp_server.py" "$CERTS/tsa.cnf" "$CERTS/tsa.pem" \
    "$CERTS/tsa.key" "$CERTS/root.pem" >"$WORK/tsa.port" &
server=$!
wait_until 10 test -s "$WORK/tsa.port"
TSA_URL="http://127.0.0.1:$(head -n1 "$WORK/tsa.port")/"

# osslsigncode as package.sh finds it, through a stand-in that records every command line it
# is given and fails for an -in file whose name matches VISTREL_TEST_FAIL_SIGNING.
REAL_OSSLSIGNCODE=$(command -v osslsigncode)
mkdir "$WORK/bin"
cat >"$WORK/bin/osslsigncode" <<EOF
#!/usr/bin/env bash
printf '%s\n' "\$*" >>"$WORK/osslsigncode.calls"
args=("\$@")
for ((i = 0; i + 1 < \${#args[@]}; i++)); do
    if [[ \${args[i]} == -in && -n \${VISTREL_TEST_FAIL_SIGNING:-} && \$(basename "\${args[i + 1]}") == \$VISTREL_TEST_FAIL_SIGNING ]]; then
        echo "signing refused for the test" >&2
        exit 1
    fi
done
exec "$REAL_OSSLSIGNCODE" "\$@"
EOF
chmod +x "$WORK/bin/osslsigncode"

# package.sh with the signing variables exported (an assignment on its command line would put
# the password on env's), $1 the log, the rest package.sh's arguments.
package_signed() {
    local log=$1
    shift
    (
        export PATH="$WORK/bin:$PATH" VISTREL_SIGN_PFX=$CERTS/signer.pfx VISTREL_SIGN_PASSWORD=$PASSWORD
        export VISTREL_SIGN_TIMESTAMP_URL=$TSA_URL
        bash "$ROOT/scripts/package.sh" "$@"
    ) >"$log" 2>&1
}

echo "-- the release, signed and time-stamped"
SIGNED=$WORK/dist
check "the signed release is made" package_signed "$WORK/package.log" --out "$SIGNED"
check "the signed installer for this Wine is made" \
    package_signed "$WORK/package-test.log" --test-installer "$WORK/setup-amd64.exe"

# Whether $1 carries a signature by the test signer, its chain verified up to the test root,
# with a verified time stamp of the test authority; prints what osslsigncode verified.
verified() {
    local out
    out=$(osslsigncode verify -CAfile "$CERTS/root.pem" -TSA-CAfile "$CERTS/root.pem" -in "$1" 2>&1) || {
        sed 's/^/    /' <<<"$out"
        return 1
    }
    echo "    osslsigncode verify $(basename "$1"): $(grep -E '^(Signature verification|Timestamp Server Signature verification):|Timestamp time' <<<"$out" |
        sed 's/^[[:space:]]*//' | paste -sd ';' | sed 's/;/; /g')"
    [[ $out == *"Subject: /CN=$SIGNER"* && $out == *"Text description: Vistrel"* &&
        $out == *"Timestamp Server Signature verification: ok"* && $out == *"Signature verification: ok"* ]]
}
# A certificate named relative to the folder package.sh is run from (the installer maker runs its
# signing hooks from another).
relative_certificate() {
    (
        cd "$CERTS" && export PATH="$WORK/bin:$PATH" VISTREL_SIGN_PFX=signer.pfx VISTREL_SIGN_PASSWORD=$PASSWORD &&
            bash "$ROOT/scripts/package.sh" --out "$WORK/relative" >"$WORK/relative.log" 2>&1
    ) && osslsigncode verify -CAfile "$CERTS/root.pem" -in "$WORK/relative/$release-setup.exe" >/dev/null 2>&1
}
check "a certificate named relative to the current folder signs the release too" relative_certificate
unzip_to() { python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$1" "$2" 2>/dev/null; }
# What the installer holds (its two programs, and the uninstaller as it writes it), unpacked by
# 7-Zip, which reads this kind of installer; a second file of one name gets "_1".
unpack_installer() { mkdir -p "$2" && (cd "$2" && 7zz e -y -aou "$1" vistrel.exe uninstall.exe >/dev/null); }

unzip_to "$SIGNED/$release-win64.zip" "$WORK/win64"
unzip_to "$SIGNED/$release-win32.zip" "$WORK/win32"
unpack_installer "$SIGNED/$release-setup.exe" "$WORK/installer"
while IFS='|' read -r what file; do
    check "$what is signed and time-stamped" verified "$file"
done <<EOF
the installer|$SIGNED/$release-setup.exe
win64.zip's program|$WORK/win64/vistrel.exe
win32.zip's program|$WORK/win32/vistrel.exe
the installer's first program|$WORK/installer/vistrel.exe
the installer's second program|$WORK/installer/vistrel_1.exe
the uninstaller inside the installer|$WORK/installer/uninstall.exe
EOF
# Taking the signature away gives back the program as built: signing adds it and changes nothing.
unsigned_is() {  # $1 signed, $2 as built
    osslsigncode remove-signature -in "$1" -out "$1.bare" >/dev/null 2>&1 && cmp -s "$1.bare" "$2"
}
while IFS='|' read -r what file built; do
    check "$what is the $built program, with the signature added" unsigned_is "$file" "$ROOT/build/$built/vistrel.exe"
done <<EOF
win64.zip's program|$WORK/win64/vistrel.exe|x86_64
win32.zip's program|$WORK/win32/vistrel.exe|i686
EOF
check "SHA256SUMS matches the signed files" bash -c "cd '$SIGNED' && sha256sum --quiet -c SHA256SUMS"
winget_sha=$(sed -n 's/^  InstallerSha256: //p' "$SIGNED/winget/Lumovant.Vistrel.installer.yaml" | head -n1)
check "the winget manifest names the signed installer's SHA256" \
    test "${winget_sha,,}" = "$(sha256sum "$SIGNED/$release-setup.exe" | cut -d' ' -f1)"

echo "-- the password stays secret"
password_absent() {  # in none of the files $@ (folders searched whole)
    ! grep -r -a -q -F -- "$PASSWORD" "$@"
}
sign_calls=$(grep -c '^sign ' "$WORK/osslsigncode.calls" 2>/dev/null)
# Two programs, the uninstaller and the installer, for the release, the test's installer and the
# release signed with the certificate named relatively.
check "osslsigncode signed 12 files ($sign_calls)" test "${sign_calls:-0}" -eq 12
check "each signing took the password from its input (-readpass /dev/stdin)" \
    test "$(grep -c '^sign .* -readpass /dev/stdin ' "$WORK/osslsigncode.calls")" -eq "${sign_calls:-0}"
check "the password is on no osslsigncode command line" password_absent "$WORK/osslsigncode.calls"
check "the password is in no log of the packaging" password_absent "$WORK/package.log" "$WORK/package-test.log" "$WORK/relative.log"
check "the password is in no file of the release" password_absent "$SIGNED" "$WORK/setup-amd64.exe"
check "no signing work folder is left beside the release" test -z "$(find "$SIGNED" -name '.sign.*')"

echo "-- a signing that fails leaves no release, not even the last one"
n=0
# name | what is set over the good settings (NAME=value ..., empty to unset) | what the message says
while IFS='|' read -r case settings says; do
    out=$WORK/failed-$((++n))
    cp -r "$DIST" "$out"
    (
        export PATH="$WORK/bin:$PATH" VISTREL_SIGN_PFX=$CERTS/signer.pfx VISTREL_SIGN_PASSWORD=$PASSWORD
        unset VISTREL_SIGN_TIMESTAMP_URL
        set -f  # the settings' patterns are for the stand-in, not for the shell
        for setting in $settings; do
            value=${setting#*=}
            if [[ -n $value ]]; then export "${setting%%=*}=$value"; else unset "${setting%%=*}"; fi
        done
        bash "$ROOT/scripts/package.sh" --out "$out"
    ) >"$out.log" 2>&1
    rc=$?
    left=$(ls "$out" 2>/dev/null | tr '\n' ' ')
    if ((rc != 0)) && grep -q -F -- "$says" "$out.log" && [[ -z $left ]] && password_absent "$out.log"; then
        pass "$case: the packaging fails, saying '$says', and leaves no release"
    else
        fail "$case: exit $rc, left '$left', said: $(tr '\n' ' ' <"$out.log" | cut -c1-400)"
    fi
done <<EOF
a wrong password|VISTREL_SIGN_PASSWORD=not-the-password|Wrong password
a certificate file that is not there|VISTREL_SIGN_PFX=$WORK/missing.pfx|cannot read the certificate $WORK/missing.pfx
a password but no certificate|VISTREL_SIGN_PFX=|VISTREL_SIGN_PFX is not
no password variable|VISTREL_SIGN_PASSWORD=|VISTREL_SIGN_PASSWORD is not set
a time-stamp server that does not answer|VISTREL_SIGN_TIMESTAMP_URL=http://127.0.0.1:9/|RFC 3161 timestamping failed
the uninstaller's signing failing|VISTREL_TEST_FAIL_SIGNING=makensis*|could not be made
the installer's signing failing|VISTREL_TEST_FAIL_SIGNING=$release-setup.exe|could not be made
EOF
cp "$ROOT/build/x86_64/vistrel.exe" "$WORK/alone.exe"
(
    export VISTREL_SIGN_PFX=$CERTS/signer.pfx VISTREL_SIGN_PASSWORD=wrong
    bash "$ROOT/scripts/sign.sh" "$WORK/alone.exe"
) >/dev/null 2>&1
check "a file that fails to sign is left as it was, with no work folder beside it" \
    bash -c "cmp -s '$ROOT/build/x86_64/vistrel.exe' '$WORK/alone.exe' && test -z \"\$(find '$WORK' -maxdepth 1 -name '.sign.*')\""

echo "-- without a certificate nothing is signed"
# The PE certificate table (data directory 4) of $1: its size, 0 where there is none.
certificate_size() {
    python3 -c '
import struct, sys
d = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", d, 0x3C)[0]
opt = pe + 24
dirs = opt + (96 if struct.unpack_from("<H", d, opt)[0] == 0x10B else 112)
print(struct.unpack_from("<II", d, dirs + 4 * 8)[1])' "$1" 2>/dev/null
}
unzip_to "$DIST/$release-win64.zip" "$WORK/unsigned/win64"
unzip_to "$DIST/$release-win32.zip" "$WORK/unsigned/win32"
unpack_installer "$DIST/$release-setup.exe" "$WORK/unsigned/installer"
for file in "$DIST/$release-setup.exe" "$WORK"/unsigned/*/*.exe; do
    check "unsigned release: ${file#"$WORK"/unsigned/} carries no signature" test "$(certificate_size "$file")" = 0
done

if [[ -n ${DISPLAY:-} ]]; then
    echo "-- the signed installer under Wine"
    (
        source "$ROOT/tests/package/prefix.bash"
        own_prefix signed vistrel.exe
        INSTDIR=$(unix_path "$(win_env LOCALAPPDATA)\\Programs\\Vistrel")
        $WINE64 "$WORK/setup-amd64.exe" /S >/dev/null 2>&1
        check "the signed installer installs silently" test $? -eq 0
        wait_wine_idle
        check "the program it installed is signed" verified "$INSTDIR/vistrel.exe"
        check "the uninstaller it wrote is signed" verified "$INSTDIR/uninstall.exe"
        $WINE64 "$INSTDIR/uninstall.exe" /S >/dev/null 2>&1
        wait_wine_idle
        check "the signed uninstaller passes its own integrity check and removes the program" \
            test ! -e "$INSTDIR"
    )
fi
