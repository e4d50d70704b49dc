"""Checks the files generate.py writes by decoding them independently of the encoders."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

HERE = os.path.dirname(os.path.abspath(__file__))


def run_generator(out_dir, hash_seed):
    env = dict(os.environ, PYTHONHASHSEED=str(hash_seed))
    subprocess.run([sys.executable, "-B", os.path.join(HERE, "generate.py"), out_dir],
                   check=True, env=env)


def decode_dib(data, is_icon):
    """(width, height, bits, rows of RGBA tuples top-down, AND-mask rows or None) of a DIB.

    The height field of an icon image counts the colour rows and the mask rows."""
    size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data)
    assert size == 40 and planes == 1 and compression == 0
    used = struct.unpack_from("<I", data, 32)[0]
    offset = size
    table = []
    if bits == 8:
        count = used or 256
        table = [tuple(data[offset + 4 * i + k] for k in (2, 1, 0)) for i in range(count)]
        offset += 4 * count
    rows_h = height // 2 if is_icon else height
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for r in range(rows_h):
        line = data[offset + r * stride: offset + (r + 1) * stride]
        if bits == 32:
            rows.append([(line[4 * x + 2], line[4 * x + 1], line[4 * x], line[4 * x + 3])
                         for x in range(width)])
        elif bits == 24:
            rows.append([(line[3 * x + 2], line[3 * x + 1], line[3 * x], 255) for x in range(width)])
        else:
            rows.append([table[line[x]] + (255,) for x in range(width)])
    rows.reverse()
    mask = None
    if is_icon:
        offset += stride * rows_h
        mask_stride = (width + 31) // 32 * 4
        assert len(data) == offset + mask_stride * rows_h, "icon image has a wrong length"
        mask = [[bool(data[offset + r * mask_stride + x // 8] & (0x80 >> x % 8)) for x in range(width)]
                for r in range(rows_h)]
        mask.reverse()
    return width, rows_h, bits, rows, mask


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, file_size, _, _, offset = struct.unpack_from("<2sIHHI", data)
    assert magic == b"BM" and file_size == len(data) and offset == 54
    return decode_dib(data[14:], False)


def read_ico(path):
    """List of (directory width, directory bits, decoded DIB) for each image of an icon file."""
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", data)
    assert reserved == 0 and kind == 1
    images = []
    for i in range(count):
        w, h, colours, _, planes, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        assert w == h and planes == 1 and offset + length <= len(data)
        images.append((w or 256, bits, decode_dib(data[offset:offset + length], True)))
    return images


def is_grey(pixel):
    return pixel[0] == pixel[1] == pixel[2]


def chroma(pixel):
    return max(pixel[:3]) - min(pixel[:3])


class GeneratedFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.out = os.path.join(cls.temp.name, "a")
        run_generator(cls.out, 1)

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def path(self, name):
        return os.path.join(self.out, name)

    def test_output_is_the_same_on_every_run(self):
        other = os.path.join(self.temp.name, "b")
        run_generator(other, 2)
        self.assertEqual(sorted(os.listdir(self.out)), sorted(os.listdir(other)))
        for name in os.listdir(self.out):
            with open(self.path(name), "rb") as a, open(os.path.join(other, name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)

    PICTURE_SIZES = (16, 20, 24, 32)
    ICONS = {"grabnook.ico": (16, 24, 32, 48), "small_system.ico": PICTURE_SIZES,
             "small_home.ico": PICTURE_SIZES, "small_mail.ico": PICTURE_SIZES}

    def test_icons_have_every_size_at_8_and_32_bits(self):
        for name, sizes in self.ICONS.items():
            images = read_ico(self.path(name))
            self.assertEqual(sorted((w, bits) for w, bits, _ in images),
                             sorted((s, b) for s in sizes for b in (8, 32)), name)
            for w, bits, (width, height, dib_bits, _, _) in images:
                self.assertEqual((width, height, dib_bits), (w, w, bits), name)

    def test_256_colour_images_show_what_the_true_colour_ones_show(self):
        for name, sizes in self.ICONS.items():
            images = {(w, bits): (rows, mask) for w, bits, (_, _, _, rows, mask) in
                      read_ico(self.path(name))}
            for size in sizes:
                true_rows, true_mask = images[(size, 32)]
                rows, mask = images[(size, 8)]
                where = (name, size)
                self.assertEqual(true_rows[size // 2][size // 2][3], 255, where)
                for y in range(size):
                    for x in range(size):
                        shown = true_rows[y][x][3] >= 128
                        self.assertEqual(not mask[y][x], shown, (where, x, y))
                        self.assertEqual(not true_mask[y][x], shown, (where, x, y))
                        # Hidden pixels are black so the screen shows through unchanged.
                        expected = true_rows[y][x][:3] if shown else (0, 0, 0)
                        self.assertEqual(rows[y][x][:3], expected, (where, x, y))
        corner = read_ico(self.path("grabnook.ico"))[0][2][4][0][0]
        self.assertTrue(corner, "the rounded tile leaves its corners transparent")

    def assert_clean_alpha(self, rows, name):
        """Alpha is 0 or 255, hidden pixels are all zero, no visible pixel is pure black:
        black is the key colour of the program's image-list masks."""
        for y, row in enumerate(rows):
            for x, p in enumerate(row):
                self.assertIn(p[3], (0, 255), (name, x, y))
                if p[3] == 0:
                    self.assertEqual(p, (0, 0, 0, 0), (name, x, y))
                else:
                    self.assertNotEqual(p[:3], (0, 0, 0), (name, x, y))

    def read_strip(self, name, size, count):
        """The cells of a strip of count square pictures, each a list of rows."""
        width, height, bits, rows, _ = read_bmp(self.path(name))
        self.assertEqual((width, height, bits), (count * size, size, 32), name)
        self.assert_clean_alpha(rows, name)
        return [[row[size * i:size * (i + 1)] for row in rows] for i in range(count)]

    def assert_same_picture_larger(self, small, large, where):
        """Drawn larger, a picture keeps its colours (nothing blended) and its coverage."""
        def colours(cell):
            return {p for row in cell for p in row if p[3]}

        def coverage(cell):
            return sum(1 for row in cell for p in row if p[3]) / len(cell) ** 2

        self.assertEqual(colours(large), colours(small), where)
        self.assertAlmostEqual(coverage(large), coverage(small), delta=0.08, msg=where)
        if len(large) == 2 * len(small):
            self.assertEqual(large, [[p for p in row for _ in (0, 1)] for row in small for _ in (0, 1)],
                             where)

    def test_menu_strips(self):
        small = self.read_strip("menu_images_16.bmp", 16, 15)
        for size in self.PICTURE_SIZES:
            cells = self.read_strip(f"menu_images_{size}.bmp", size, 15)
            for i, cell in enumerate(cells):
                self.assertGreater(sum(1 for row in cell for p in row if p[3]), 40, (size, i))
                self.assert_same_picture_larger(small[i], cell, (size, i))
            self.assertEqual(len({str(c) for c in cells}), 15, "all images differ")
            # Selected and not-selected pairs: the entries have no check marks, so the
            # picture alone must tell them apart: coloured versus grey.
            pairs = ((3, 4), (5, 6), (7, 8), (9, 10), (11, 12), (13, 14))
            for chosen, other in pairs:
                self.assertTrue(any(chroma(p) > 80 for row in cells[chosen] for p in row if p[3]),
                                (size, chosen))
                self.assertTrue(all(is_grey(p) for row in cells[other] for p in row if p[3]),
                                (size, other))
            # Every selected image carries the same round mark in its bottom-right corner.
            inside_mark = range(size * 10 // 16 + 1, size * 15 // 16)
            marks = {tuple(cells[chosen][y][x] for y in inside_mark for x in inside_mark)
                     for chosen, _ in pairs}
            self.assertEqual(len(marks), 1, size)

    def test_button_glyphs(self):
        small = self.read_strip("glyphs_16.bmp", 16, 4)
        for size in self.PICTURE_SIZES:
            for i, cell in enumerate(self.read_strip(f"glyphs_{size}.bmp", size, 4)):
                self.assertTrue(any(p[3] for row in cell for p in row), (size, i))
                self.assert_same_picture_larger(small[i], cell, (size, i))

    def test_small_icons_drawn_larger_show_the_same_picture(self):
        for name, sizes in self.ICONS.items():
            if name == "grabnook.ico":
                continue
            images = {w: rows for w, bits, (_, _, _, rows, _) in read_ico(self.path(name)) if bits == 32}
            for size in sizes:
                self.assert_same_picture_larger(images[16], images[size], (name, size))

    def test_about_pictures(self):
        width, height, bits, rows, _ = read_bmp(self.path("flag.bmp"))
        self.assertEqual((width, height, bits), (32, 16, 24))
        self.assertEqual(len({p for row in rows for p in row}), 2, "a two-colour flag")
        width, height, bits, rows, _ = read_bmp(self.path("donate.bmp"))
        self.assertEqual((width, height, bits), (88, 31, 24))
        self.assertGreater(len({p for row in rows for p in row}), 4)

    def test_capture_sound(self):
        with wave.open(self.path("ok.wav"), "rb") as clip:
            self.assertEqual((clip.getnchannels(), clip.getsampwidth(), clip.getframerate(),
                              clip.getnframes(), clip.getcomptype()), (1, 1, 8000, 468, "NONE"))
            samples = clip.readframes(clip.getnframes())
        self.assertEqual(len(samples), 468)
        self.assertEqual(os.path.getsize(self.path("ok.wav")), 44 + 468)
        # Unsigned 8-bit: silence is 128. Start and end there so the clip does not pop.
        self.assertEqual((samples[0], samples[-1]), (128, 128))
        self.assertGreater(max(samples) - min(samples), 80, "audible")
        self.assertTrue(0 < min(samples) and max(samples) < 255, "not clipped")


if __name__ == "__main__":
    unittest.main()
