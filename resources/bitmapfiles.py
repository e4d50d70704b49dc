"""BMP and ICO encoders for canvases (pixels.Canvas)."""

import struct

OPAQUE_THRESHOLD = 128  # where alpha is not used, a pixel shows when at least half covered


def _info_header(width, height, bits, image_size, colours_used=0):
    # BITMAPINFOHEADER, BI_RGB, 72 dpi
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size,
                       2835, 2835, colours_used, 0)


def _pad(row):
    return row + b"\0" * (-len(row) % 4)


def _bgra_rows(canvas):
    """Rows bottom-up, BGRA with straight alpha; hidden pixels are all zero."""
    out = []
    for row in reversed(list(canvas.rows())):
        out.append(b"".join(bytes((b, g, r, a)) if a else b"\0\0\0\0" for r, g, b, a in row))
    return out


def _file(info_and_bits):
    return struct.pack("<2sIHHI", b"BM", 14 + len(info_and_bits), 0, 0, 14 + 40) + info_and_bits


def bmp32(canvas):
    """32-bit BMP whose fourth byte is alpha, as image lists with ILC_COLOR32 read it."""
    bits = b"".join(_bgra_rows(canvas))
    return _file(_info_header(canvas.width, canvas.height, 32, len(bits)) + bits)


def bmp24(canvas):
    """24-bit BMP of an opaque picture."""
    bits = b"".join(_pad(b"".join(bytes((b, g, r)) for r, g, b, _ in row))
                    for row in reversed(list(canvas.rows())))
    return _file(_info_header(canvas.width, canvas.height, 24, len(bits)) + bits)


def _and_mask(canvas, threshold):
    rows = []
    for row in reversed(list(canvas.rows())):
        bits = bytearray((canvas.width + 7) // 8)
        for x, pixel in enumerate(row):
            if pixel[3] < threshold:
                bits[x // 8] |= 0x80 >> (x % 8)
        rows.append(_pad(bytes(bits)))
    return b"".join(rows)


def _icon_image32(canvas):
    xor = b"".join(_bgra_rows(canvas))
    mask = _and_mask(canvas, OPAQUE_THRESHOLD)  # for systems that ignore alpha
    header = _info_header(canvas.width, canvas.height * 2, 32, len(xor) + len(mask))
    return header + xor + mask


def _icon_image8(canvas):
    shown = sorted({p[:3] for p in canvas.pixels if p[3] >= OPAQUE_THRESHOLD})
    # Entry 0 stays black: hidden pixels point at it, so the screen shows through the mask.
    colours = [(0, 0, 0)] + shown
    if len(colours) > 256:
        raise ValueError(f"a 256-colour icon image needs {len(colours)} colours; draw it with fewer")
    colours += [(0, 0, 0)] * (256 - len(colours))
    lookup = {rgb: index + 1 for index, rgb in enumerate(shown)}
    rows = []
    for row in reversed(list(canvas.rows())):
        rows.append(_pad(bytes(lookup[p[:3]] if p[3] >= OPAQUE_THRESHOLD else 0 for p in row)))
    xor = b"".join(rows)
    mask = _and_mask(canvas, OPAQUE_THRESHOLD)
    header = _info_header(canvas.width, canvas.height * 2, 8, len(xor) + len(mask), 256)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    return header + table + xor + mask


def ico(images):
    """An icon file from (canvas, bits) pairs, bits being 8 or 32."""
    encoded = [(canvas, bits, _icon_image8(canvas) if bits == 8 else _icon_image32(canvas))
               for canvas, bits in images]
    out = struct.pack("<HHH", 0, 1, len(encoded))
    offset = 6 + 16 * len(encoded)
    for canvas, bits, data in encoded:
        out += struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0,
                           1, bits, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, _, data in encoded)
