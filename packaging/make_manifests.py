#!/usr/bin/env python3
"""Writes the package managers' manifests of a release made in DIST: winget's (the multi-file
form: version, installer, default locale and Russian locale, from the templates in
packaging/winget/) in DIST/winget/, and Scoop's for the portable zips in DIST/scoop/vistrel.json.
The hashes are those of DIST/SHA256SUMS, the URLs the DOWNLOAD_URL of the release settings, the
release date SOURCE_DATE_EPOCH's (UTC).

usage: make_manifests.py --dist DIST --version VERSION --conf packaging/release.conf
"""
import argparse
import json
import os
import re
import sys
import time
import zipfile

# The winget manifest schema the templates follow.
MANIFEST_VERSION = "1.10.0"
TEMPLATES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "winget")
# Template file -> the manifest's name after the package identifier.
WINGET_FILES = [
    ("version.yaml", ".yaml"),
    ("installer.yaml", ".installer.yaml"),
    ("locale.en-US.yaml", ".locale.en-US.yaml"),
    ("locale.ru-RU.yaml", ".locale.ru-RU.yaml"),
]
# What Scoop keeps across updates when the zip holds it: the portable copy's settings. Scoop's own
# "persist" keeps a file as a hard link, which the program's atomic save (a new file renamed over
# the old) leaves behind; so the manifest copies the file instead: into the new copy before it
# runs, and out to Scoop's data folder when a copy is updated or uninstalled.
PERSISTED = "Vistrel.ini"
KEEP_SETTINGS = {
    "pre_install": [
        f'if (Test-Path "$persist_dir\\{PERSISTED}") {{ Copy-Item "$persist_dir\\{PERSISTED}" "$dir\\{PERSISTED}" -Force }}',
    ],
    "uninstaller": {
        "script": [
            f'if (Test-Path "$dir\\{PERSISTED}") {{ New-Item -ItemType Directory -Force "$persist_dir" | Out-Null; '
            f'Copy-Item "$dir\\{PERSISTED}" "$persist_dir\\{PERSISTED}" -Force }}',
        ],
    },
}


def fail(message):
    sys.exit("[manifests] " + message)


def read_conf(path):
    conf = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                name, sep, value = line.partition("=")
                if not sep:
                    fail(f"{path}: '{line}' is not NAME=value")
                conf[name] = value
    for name in ("PUBLISHER", "PUBLISHER_URL", "DOWNLOAD_URL", "PACKAGE_ID", "LICENSE"):
        if not conf.get(name):
            fail(f"{path} sets no {name}")
    if not re.fullmatch(r"https://[^\s]+\{file\}[^\s]*", conf["DOWNLOAD_URL"]):
        fail(f"{path}: DOWNLOAD_URL must be an https:// address with {{file}} in it, not "
             f"'{conf['DOWNLOAD_URL']}'")
    return conf


def read_sums(dist):
    sums = {}
    with open(os.path.join(dist, "SHA256SUMS"), encoding="utf-8") as f:
        for line in f:
            digest, name = line.split()
            sums[name.lstrip("*")] = digest.upper()
    return sums


def fill(text, values, template):
    def value(match):
        if match.group(1) not in values:
            fail(f"{template}: no value for @{match.group(1)}@")
        return values[match.group(1)]
    return re.sub(r"@([A-Z0-9_]+)@", value, text)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--dist", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--conf", required=True)
    args = parser.parse_args()
    conf = read_conf(args.conf)
    sums = read_sums(args.dist)
    name = "Vistrel-" + args.version
    files = {kind: f"{name}-{kind}" for kind in ("setup.exe", "win64.zip", "win32.zip")}
    for file in files.values():
        if file not in sums:
            fail(f"SHA256SUMS lists no {file}")

    def url(file):
        return conf["DOWNLOAD_URL"].replace("{version}", args.version).replace("{file}", file)

    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    values = {
        "MANIFEST_VERSION": MANIFEST_VERSION,
        "PACKAGE_ID": conf["PACKAGE_ID"],
        "VERSION": args.version,
        "PUBLISHER": conf["PUBLISHER"],
        "PUBLISHER_URL": conf["PUBLISHER_URL"],
        "LICENSE": conf["LICENSE"],
        "RELEASE_DATE": time.strftime("%Y-%m-%d", time.gmtime(epoch)),
        "INSTALLER_URL": url(files["setup.exe"]),
        "INSTALLER_SHA256": sums[files["setup.exe"]],
    }
    short_description = None
    for template, suffix in WINGET_FILES:
        with open(os.path.join(TEMPLATES, template), encoding="utf-8") as f:
            text = fill(f.read(), values, template)
        write(os.path.join(args.dist, "winget", conf["PACKAGE_ID"] + suffix), text)
        if template == "locale.en-US.yaml":
            short_description = re.search(r"^ShortDescription: (.+)$", text, re.M).group(1)

    scoop = {
        "version": args.version,
        "description": short_description,
        "homepage": conf["PUBLISHER_URL"],
        "license": conf["LICENSE"],
        "architecture": {
            bits: {"url": url(files[zip_kind]), "hash": sums[files[zip_kind]].lower()}
            for bits, zip_kind in (("64bit", "win64.zip"), ("32bit", "win32.zip"))
        },
        "bin": "vistrel.exe",
        "shortcuts": [["vistrel.exe", "Vistrel"]],
    }
    with zipfile.ZipFile(os.path.join(args.dist, files["win64.zip"])) as z:
        if PERSISTED in z.namelist():
            scoop.update(KEEP_SETTINGS)
    write(os.path.join(args.dist, "scoop", "vistrel.json"),
          json.dumps(scoop, indent=4, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
