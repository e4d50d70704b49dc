#!/usr/bin/env python3
"""Draws the program's pictures and sound into the folder given on the command line.

Usage: generate.py OUTPUT_DIR
The pictures are drawn in logo.py (program icon), glyphs.py (menu images, button
glyphs, small icons: 16-pixel art, also drawn larger for scaled displays) and
about.py (flag, donation button); the sound in sound.py.
The output depends on nothing but this code, so the same files come out every time."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import about  # noqa: E402
import bitmapfiles  # noqa: E402
import glyphs  # noqa: E402
import logo  # noqa: E402
import sound  # noqa: E402
from pixels import Canvas, resized  # noqa: E402

ICON_SIZES = (48, 32, 24, 16)
# The menu images, button glyphs and small icons are drawn at each of these;
# the program shows the one that suits the screen's DPI (16 at 96, 24 at 144).
PICTURE_SIZES = (16, 20, 24, 32)


def strip(pictures, size):
    """The pictures side by side, each at size x size."""
    out = Canvas(size * len(pictures), size)
    for index, picture in enumerate(pictures):
        out.paste(resized(picture, size, size), size * index, 0)
    return out


def outputs():
    """File name -> contents of every generated file."""
    icon_images = [logo.icon_image(size) for size in ICON_SIZES]
    files = {
        "grabnook.ico": bitmapfiles.ico([(image, bits) for bits in (32, 8)
                                         for image in icon_images]),
        "flag.bmp": bitmapfiles.bmp24(about.flag()),
        "donate.bmp": bitmapfiles.bmp24(about.donate()),
        "ok.wav": sound.wave_file(sound.click_samples()),
    }
    for size in PICTURE_SIZES:
        files[f"menu_images_{size}.bmp"] = bitmapfiles.bmp32(strip(glyphs.menu_images(), size))
        files[f"glyphs_{size}.bmp"] = bitmapfiles.bmp32(strip(glyphs.button_glyphs(), size))
    for name, icon in glyphs.small_icons().items():
        files[f"small_{name}.ico"] = bitmapfiles.ico([(resized(icon, size, size), bits) for bits in (32, 8)
                                                      for size in PICTURE_SIZES])
    return files


def main(argv):
    if len(argv) != 2:
        sys.exit(f"usage: {argv[0]} OUTPUT_DIR")
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for name, data in outputs().items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv)
