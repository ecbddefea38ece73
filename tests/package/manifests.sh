#!/usr/bin/env bash
# The package managers' manifests of the release, read as winget and Scoop read them: winget's
# four files (version, installer, default locale, Russian locale) with the fields and values it
# requires, the installer's silent switches, and the URLs and hashes of the files in SHA256SUMS;
# Scoop's for both portable zips. Prints both manifests, then PASS/FAIL lines.
#   manifests.sh [DIST]    (default dist/, made by scripts/package.sh from build/)
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
DIST=$(realpath "${1:-$ROOT/dist}")

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$ROOT/build/x86_64/CMakeCache.txt")
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$ROOT" log -1 --format=%ct)}
for manifest in "$DIST"/winget/*.yaml "$DIST"/scoop/*.json; do
    echo "---- ${manifest#"$DIST"/}"
    sed 's/^/    /' "$manifest"
done
python3 - "$DIST" "$version" "$epoch" "$ROOT/packaging/release.conf" <<'EOF'
import hashlib, json, os, re, sys, time, zipfile
import yaml

dist, version, epoch, conf_path = sys.argv[1:5]
conf = dict(line.strip().split("=", 1) for line in open(conf_path, encoding="utf-8")
            if "=" in line and not line.startswith("#"))
ident = conf["PACKAGE_ID"]
name = "Vistrel-" + version
sums = {}
for line in open(os.path.join(dist, "SHA256SUMS"), encoding="utf-8"):
    digest, file = line.split()
    sums[file] = digest


def check(what, ok):
    print(("PASS " if ok else "FAIL ") + what)


def url_of(file):
    return conf["DOWNLOAD_URL"].replace("{version}", version).replace("{file}", file)


def sha256(file):
    with open(os.path.join(dist, file), "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def load(path):
    try:
        raw = open(path, "rb").read()
        return yaml.safe_load(raw.decode("utf-8")), raw
    except (OSError, UnicodeDecodeError, yaml.YAMLError) as error:
        print(f"    {path}: {error}")
        return None, b""


# winget: the multi-file manifest, as its repository lays it out under the identifier.
ID_PATTERN = r"[^.\s\\/:*?\"<>|\x01-\x1f]{1,32}(\.[^.\s\\/:*?\"<>|\x01-\x1f]{1,32}){1,7}"
winget = os.path.join(dist, "winget")
files = {
    "version": f"{ident}.yaml",
    "installer": f"{ident}.installer.yaml",
    "defaultLocale": f"{ident}.locale.en-US.yaml",
    "locale": f"{ident}.locale.ru-RU.yaml",
}
check(f"winget: the four files of {ident} {version}, nothing else",
      sorted(os.listdir(winget)) == sorted(files.values()))
manifests = {}
for kind, file in files.items():
    doc, raw = load(os.path.join(winget, file))
    manifests[kind] = doc or {}
    check(f"winget {file}: UTF-8 YAML without a byte-order mark, tabs or CR", doc is not None
          and not raw.startswith(b"\xef\xbb\xbf") and b"\t" not in raw and b"\r" not in raw)
    doc = doc or {}
    check(f"winget {file}: PackageIdentifier {ident}, PackageVersion '{version}' (a string), "
          f"ManifestType {kind}, ManifestVersion 1.10.0",
          re.fullmatch(ID_PATTERN, str(doc.get("PackageIdentifier"))) is not None
          and doc.get("PackageIdentifier") == ident and doc.get("PackageVersion") == version
          and doc.get("ManifestType") == kind and doc.get("ManifestVersion") == "1.10.0")

check("winget version manifest: the default locale is en-US, whose file is the defaultLocale one",
      manifests["version"].get("DefaultLocale") == "en-US"
      and manifests["defaultLocale"].get("PackageLocale") == "en-US")

inst = manifests["installer"]
switches = inst.get("InstallerSwitches") or {}
check("winget installer: type nullsoft, scope user, installed without elevation",
      inst.get("InstallerType") == "nullsoft" and inst.get("Scope") == "user"
      and inst.get("ElevationRequirement") == "elevationProhibited")
check("winget installer: silent switches /S, install location /D=<INSTALLPATH>",
      switches.get("Silent") == "/S" and switches.get("SilentWithProgress") == "/S"
      and switches.get("InstallLocation") == "/D=<INSTALLPATH>"
      and set(inst.get("InstallModes") or []) == {"interactive", "silent", "silentWithProgress"})
check("winget installer: exit code 2 (a silent install beside the running program) is packageInUse",
      {"InstallerReturnCode": 2, "ReturnResponse": "packageInUse"} in (inst.get("ExpectedReturnCodes") or []))
arp = (inst.get("AppsAndFeaturesEntries") or [{}])[0]
check("winget installer: the Apps and features entry the installer writes (key Vistrel, "
      f"Vistrel, Lumovant, {version})",
      inst.get("ProductCode") == "Vistrel" and arp.get("ProductCode") == "Vistrel"
      and arp.get("DisplayName") == "Vistrel" and arp.get("Publisher") == conf["PUBLISHER"]
      and arp.get("DisplayVersion") == version)
check("winget installer: the release date is SOURCE_DATE_EPOCH's",
      str(inst.get("ReleaseDate")) == time.strftime("%Y-%m-%d", time.gmtime(int(epoch))))
installers = inst.get("Installers") or []
setup = f"{name}-setup.exe"
check("winget installer: one installer for x64 and x86", sorted(i.get("Architecture") for i in installers) == ["x64", "x86"])
for entry in installers:
    arch = entry.get("Architecture")
    check(f"winget installer {arch}: the URL is the release's {setup} ({url_of(setup)})",
          entry.get("InstallerUrl") == url_of(setup) and url_of(setup).startswith("https://"))
    check(f"winget installer {arch}: the SHA256 is SHA256SUMS' and the installer's",
          setup in sums and str(entry.get("InstallerSha256")).lower() == sums[setup] == sha256(setup))

for kind, locale in (("defaultLocale", "en-US"), ("locale", "ru-RU")):
    doc = manifests[kind]
    short = str(doc.get("ShortDescription", ""))
    check(f"winget {locale}: publisher, name, licence, URLs and texts as winget bounds them",
          doc.get("PackageLocale") == locale and doc.get("Publisher") == conf["PUBLISHER"]
          and doc.get("PackageName") == "Vistrel" and len(str(doc.get("License", ""))) >= 3
          and doc.get("License") == conf["LICENSE"] and doc.get("PublisherUrl") == conf["PUBLISHER_URL"]
          and 3 <= len(short) <= 256 and 3 <= len(str(doc.get("Description", ""))) <= 10000
          and all(1 <= len(t) <= 40 and " " not in t for t in doc.get("Tags") or [])
          and len(doc.get("Tags") or []) <= 16)
check("winget en-US: the texts are English, with the moniker vistrel",
      manifests["defaultLocale"].get("Moniker") == "vistrel"
      and "screen" in manifests["defaultLocale"].get("ShortDescription", ""))
check("winget ru-RU: the texts are Russian",
      re.search("[а-яё]{4}", manifests["locale"].get("ShortDescription", "")) is not None
      and re.search("[а-яё]{4}", manifests["locale"].get("Description", "")) is not None)

# Scoop: one manifest, an architecture per portable zip.
try:
    scoop = json.load(open(os.path.join(dist, "scoop", "vistrel.json"), encoding="utf-8"))
except (OSError, ValueError) as error:
    print(f"    scoop/vistrel.json: {error}")
    scoop = {}
check(f"scoop: version '{version}', description, homepage, licence",
      scoop.get("version") == version and len(scoop.get("description", "")) >= 3
      and scoop.get("homepage") == conf["PUBLISHER_URL"] and scoop.get("license") == conf["LICENSE"])
arches = scoop.get("architecture") or {}
check("scoop: a 64-bit and a 32-bit zip", sorted(arches) == ["32bit", "64bit"])
for bits, kind in (("64bit", "win64"), ("32bit", "win32")):
    zip_name = f"{name}-{kind}.zip"
    entry = arches.get(bits) or {}
    check(f"scoop {bits}: the URL is the release's {zip_name}", entry.get("url") == url_of(zip_name))
    check(f"scoop {bits}: the hash is SHA256SUMS' and the zip's",
          zip_name in sums and entry.get("hash") == sums[zip_name] == sha256(zip_name))
    held = zipfile.ZipFile(os.path.join(dist, zip_name)).namelist()
    shortcuts = scoop.get("shortcuts") or [[]]
    check(f"scoop {bits}: bin and the shortcut name the zip's program",
          scoop.get("bin") == "vistrel.exe" and "vistrel.exe" in held
          and shortcuts[0][:2] == ["vistrel.exe", "Vistrel"])
    # A portable copy keeps its settings in Vistrel.ini beside the program: where the zip ships
    # one, an update must keep the user's, by copies (a hard link does not outlive the program's
    # atomic save), into the new copy and out to Scoop's data folder.
    copied_in = " ".join(scoop.get("pre_install") or [])
    copied_out = " ".join((scoop.get("uninstaller") or {}).get("script") or [])
    ships = "Vistrel.ini" in held
    check(f"scoop {bits}: keeps Vistrel.ini by copies exactly when the zip holds it, never by a link",
          "persist" not in scoop
          and (r'Copy-Item "$persist_dir\Vistrel.ini" "$dir\Vistrel.ini"' in copied_in) == ships
          and (r'Copy-Item "$dir\Vistrel.ini" "$persist_dir\Vistrel.ini"' in copied_out) == ships)
EOF
