#!/usr/bin/env python3
"""Finishes the site beside the built game: usage make_site.py SITE [ICON_COMMAND...]

Writes the service worker (sw.js), which keeps every file of the site for
offline play under a name made from their contents, so that a new build
replaces the old files at the next visit; and a compressed copy of each large
file (NAME.br and NAME.gz) for hosts that serve those.
"""
import gzip
import hashlib
import pathlib
import subprocess
import sys

COMPRESSED = (".wasm", ".data", ".js", ".html", ".webmanifest")


def main():
    site = pathlib.Path(sys.argv[1])
    files = sorted(p for p in site.iterdir() if p.is_file() and p.suffix not in (".br", ".gz") and p.name != "sw.js")
    digest = hashlib.sha256()
    for file in files:
        digest.update(file.name.encode() + b"\0" + file.read_bytes())
    version = digest.hexdigest()[:16]
    names = ", ".join(f"'./{f.name}'" for f in files)
    template = (pathlib.Path(__file__).parent / "sw.js").read_text(encoding="utf-8")
    (site / "sw.js").write_text(template.replace("@VERSION@", version).replace("'@FILES@'", names), encoding="utf-8")
    for file in files + [site / "sw.js"]:
        if file.suffix not in COMPRESSED:
            continue
        data = file.read_bytes()
        (site / (file.name + ".gz")).write_bytes(gzip.compress(data, 9, mtime=0))
        subprocess.run(["brotli", "-f", "-q", "11", "-o", str(site / (file.name + ".br")), str(file)], check=True)
    print(f"site {site}: {len(files) + 1} files, version {version}")


if __name__ == "__main__":
    main()
