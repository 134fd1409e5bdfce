#!/usr/bin/env python3
"""Cuts the game's two font collections down to the characters its texts use.

usage: subset_fonts.py FONT_FOLDER OUT_FOLDER TEXT_FOLDER...

Each collection (Noto Sans CJK, regular and bold) keeps its layout: face 0
Japanese, 1 Korean, 3 Traditional Chinese (2 stands in for the Simplified
Chinese face, which the game does not draw with), so the game opens the same
faces at the same places. Every face keeps every character any text uses
(the texts of the ten languages, the data's other files and the strings in
the game's code, such as the language names), the printable ASCII and Latin-1
characters and the punctuation numbers are written with. Fails, naming them,
when a text uses a character a face does not have.
"""
import concurrent.futures
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

FILES = ("NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc")
FACES = (0, 1, 0, 3)  # the collection's places, from the source's faces


def text_characters(folders):
    found = {}
    for folder in folders:
        for file in sorted(pathlib.Path(folder).rglob("*")):
            if file.suffix not in (".json", ".jsonc", ".cpp", ".h") or not file.is_file():
                continue
            for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
                for character in line:
                    if ord(character) > 0x7E:
                        found.setdefault(character, f"{file}:{number}")
    return found


def wanted_characters(texts):
    characters = set(texts)
    characters.update(chr(c) for c in range(0x20, 0x7F))
    characters.update(chr(c) for c in range(0xA0, 0x100))
    characters.update(chr(c) for c in range(0x2000, 0x2070))  # spaces, dashes, quotes, ellipsis
    characters.update("\u3000\u00d7\u2212")
    return {c for c in characters if c not in "\n\r\t"}


def subset_face(file, index, characters, texts):
    font = TTCollection(str(file), lazy=False).fonts[index]
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = True
    options.ignore_missing_unicodes = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in characters])
    subsetter.subset(font)
    cmap = font.getBestCmap()
    missing = [f"{file.name} face {index}: U+{ord(c):04X} {c!r} (first in {where})"
               for c, where in sorted(texts.items()) if ord(c) not in cmap]
    return file, index, font, missing


def main():
    if len(sys.argv) < 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    font_folder, out_folder = map(pathlib.Path, sys.argv[1:3])
    texts = text_characters(sys.argv[3:])
    characters = wanted_characters(texts)
    out_folder.mkdir(parents=True, exist_ok=True)
    with concurrent.futures.ProcessPoolExecutor() as pool:
        jobs = [pool.submit(subset_face, font_folder / name, index, characters, texts)
                for name in FILES for index in sorted(set(FACES))]
        results = [job.result() for job in jobs]
    missing = [line for _, _, _, lines in results for line in lines]
    for name in FILES:
        faces = {index: font for file, index, font, _ in results if file.name == name}
        collection = TTCollection()
        collection.fonts = [faces[index] for index in FACES]
        collection.save(str(out_folder / name))
    if missing:
        print("A text uses a character no font face has:", file=sys.stderr)
        for line in missing:
            print("  " + line, file=sys.stderr)
        return 1
    print(f"{len(characters)} characters in {out_folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
