"""A small RGBA canvas with straight (not premultiplied) alpha."""

import math

TRANSPARENT = (0, 0, 0, 0)


def hex_colour(text, alpha=255):
    value = int(text.lstrip("#"), 16)
    return (value >> 16 & 255, value >> 8 & 255, value & 255, alpha)


class Canvas:
    def __init__(self, width, height, fill=TRANSPARENT):
        self.width = width
        self.height = height
        self.pixels = [fill] * (width * height)

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = colour

    def blend(self, x, y, colour, coverage=1.0):
        """Source-over composition of colour, weighted by coverage (0..1)."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return
        src_a = colour[3] / 255 * coverage
        if src_a <= 0:
            return
        dst = self.get(x, y)
        dst_a = dst[3] / 255
        out_a = src_a + dst_a * (1 - src_a)
        rgb = tuple(
            round((colour[i] * src_a + dst[i] * dst_a * (1 - src_a)) / out_a)
            for i in range(3))
        self.set(x, y, rgb + (round(out_a * 255),))

    def fill_rect(self, x0, y0, x1, y1, colour):
        """Fills the pixels x0 <= x < x1, y0 <= y < y1."""
        for y in range(max(y0, 0), min(y1, self.height)):
            for x in range(max(x0, 0), min(x1, self.width)):
                self.blend(x, y, colour)

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                self.blend(left + x, top + y, other.get(x, y))

    def rows(self):
        for y in range(self.height):
            yield self.pixels[y * self.width:(y + 1) * self.width]


def from_art(art, palette):
    """Builds a canvas from rows of palette letters; '.' is transparent."""
    height = len(art)
    width = len(art[0])
    canvas = Canvas(width, height)
    for y, row in enumerate(art):
        if len(row) != width:
            raise ValueError(f"row {y} of a picture has {len(row)} pixels, not {width}")
        for x, letter in enumerate(row):
            if letter != ".":
                canvas.set(x, y, palette[letter])
    return canvas


def resized(canvas, width, height):
    """A copy of canvas at another size, each pixel taken from the source pixel
    under its centre, so pixel art stays crisp and alpha stays what it was."""
    out = Canvas(width, height)
    out.pixels = [canvas.get((2 * x + 1) * canvas.width // (2 * width),
                             (2 * y + 1) * canvas.height // (2 * height))
                  for y in range(height) for x in range(width)]
    return out


def recolour(canvas, mapping):
    """A copy of canvas with every visible pixel passed through mapping(rgba)."""
    out = Canvas(canvas.width, canvas.height)
    out.pixels = [mapping(p) if p[3] else p for p in canvas.pixels]
    return out


def muted_grey(pixel):
    """Grey, lighter and flatter: the look of a choice that is not selected."""
    luma = 0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2]
    grey = round(118 + luma * 0.47)
    return (grey, grey, grey, pixel[3])


def fill_shape(canvas, inside, colour, samples=8):
    """Antialiased fill of the region where inside(x, y) holds, in pixel units.

    colour is either an RGBA tuple or a function of (x, y) returning one."""
    step = 1 / samples
    offsets = [(i + 0.5) * step for i in range(samples)]
    total = samples * samples
    for py in range(canvas.height):
        for px in range(canvas.width):
            hits = sum(1 for oy in offsets for ox in offsets if inside(px + ox, py + oy))
            if hits:
                c = colour(px + 0.5, py + 0.5) if callable(colour) else colour
                canvas.blend(px, py, c, hits / total)


def rounded_rect(x0, y0, x1, y1, radius):
    """Predicate of a rectangle with rounded corners."""
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return math.hypot(x - cx, y - cy) <= radius
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def difference(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def mix(a, b, t):
    """Linear mix of two RGBA colours, t in 0..1."""
    t = min(max(t, 0.0), 1.0)
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(4))
