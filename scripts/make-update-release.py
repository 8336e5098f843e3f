#!/usr/bin/env python3
"""Builds the files of one release for the update feed from an install folder.

    make-update-release.py --folder INSTALL --version 1.5 --build 42 \
        --url https://dovrel.com/releases/dovrel-42.tar --key signing-key.pem --out OUT

INSTALL is the folder that holds bin/dovrel and share/dovrel (as `cmake
--install` lays it out under a prefix). OUT receives:
  dovrel-<build>.tar  a ustar archive of the folder, with build.json (the build
                      record) and manifest.json (every item's path, kind, mode
                      and SHA-256) added at its top;
  version.json        the feed's notice: version, build, url, sha256 and sig
                      (the archive's detached Ed25519 signature, Base64).
The private key is whoever releases supplies it (an Ed25519 key in PEM, as
`openssl genpkey -algorithm ed25519` makes); it never enters the repository.
Signing goes through the openssl tool. Modes are normalised: nothing writable
by group or others, no setuid, setgid or sticky bits; links, devices and other
special files are refused, as the program would refuse them.
"""
import argparse
import base64
import hashlib
import io
import json
import os
import stat
import subprocess
import sys
import tarfile
import tempfile

APP_ID = "com.dovrel.app"


def normal_mode(mode):
    return stat.S_IMODE(mode) & 0o755 | 0o400


def collect(folder):
    entries = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(dirs) + sorted(files):
            full = os.path.join(root, name)
            rel = os.path.relpath(full, folder)
            if rel in ("build.json", "manifest.json"):
                continue
            info = os.lstat(full)
            if stat.S_ISDIR(info.st_mode):
                entries.append({"path": rel, "type": "dir", "mode": normal_mode(info.st_mode) | 0o100})
            elif stat.S_ISREG(info.st_mode):
                with open(full, "rb") as f:
                    digest = hashlib.sha256(f.read()).hexdigest()
                entries.append({"path": rel, "type": "file", "mode": normal_mode(info.st_mode), "sha256": digest})
            else:
                sys.exit(f"refusing {rel}: only plain files and folders go into a release")
    return entries


def add_bytes(archive, name, data, mode):
    info = tarfile.TarInfo(name)
    info.size = len(data)
    info.mode = mode
    info.mtime = 0
    archive.addfile(info, io.BytesIO(data))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    for name in ("folder", "version", "url", "key", "out"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--build", required=True, type=int)
    args = parser.parse_args()

    if not os.path.isfile(os.path.join(args.folder, "bin", "dovrel")):
        sys.exit("the folder holds no bin/dovrel")
    record = json.dumps({"appId": APP_ID, "version": args.version, "build": args.build}).encode()
    entries = collect(args.folder)
    entries.append({"path": "build.json", "type": "file", "mode": 0o644, "sha256": hashlib.sha256(record).hexdigest()})
    manifest = json.dumps({"entries": entries}, indent=1).encode()

    os.makedirs(args.out, exist_ok=True)
    archive_path = os.path.join(args.out, f"dovrel-{args.build}.tar")
    with tarfile.open(archive_path, "w", format=tarfile.USTAR_FORMAT) as archive:
        add_bytes(archive, "build.json", record, 0o644)
        add_bytes(archive, "manifest.json", manifest, 0o644)
        for entry in entries:
            if entry["path"] == "build.json":
                continue
            full = os.path.join(args.folder, entry["path"])
            info = tarfile.TarInfo(entry["path"])
            info.mode = entry["mode"]
            info.mtime = 0
            if entry["type"] == "dir":
                info.type = tarfile.DIRTYPE
                archive.addfile(info)
            else:
                info.size = os.path.getsize(full)
                with open(full, "rb") as f:
                    archive.addfile(info, f)

    with open(archive_path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with tempfile.TemporaryDirectory() as scratch:
        signature_path = os.path.join(scratch, "sig")
        subprocess.run(["openssl", "pkeyutl", "-sign", "-inkey", args.key, "-rawin", "-in", archive_path,
                        "-out", signature_path], check=True)
        with open(signature_path, "rb") as f:
            signature = base64.b64encode(f.read()).decode()
    notice = {"version": args.version, "build": args.build, "url": args.url, "sha256": digest, "sig": signature}
    with open(os.path.join(args.out, "version.json"), "w") as f:
        json.dump(notice, f)
        f.write("\n")


if __name__ == "__main__":
    main()
