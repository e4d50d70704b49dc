"""The program icon: a teal-to-blue tile with white viewfinder brackets and a focus dot."""

from pixels import (Canvas, difference, fill_shape, hex_colour, mix, rect,
                    rounded_rect, union)

TEAL = hex_colour("#17C0AE")
BLUE = hex_colour("#2355D4")
EDGE = hex_colour("#143A8A")
WHITE = hex_colour("#FFFFFF")

# Per size, snapped to whole pixels so every size stays crisp:
# tile margin, corner radius, bracket inset, bracket arm, stroke, dot half width,
# dot corner radius (a whole circle when equal to the half width), edge width.
LAYOUT = {
    16: (0, 3.0, 3, 4, 2, 1.0, 0.3, 1.0),
    24: (1, 4.5, 5, 5, 2, 2.3, 2.3, 1.0),
    32: (1, 6.0, 6, 7, 3, 3.2, 3.2, 1.0),
    48: (2, 9.0, 9, 10, 4, 4.8, 4.8, 1.5),
}


def _brackets(size, inset, arm, stroke):
    lo, hi = inset, size - inset
    parts = []
    for left in (True, False):
        for top in (True, False):
            x0 = lo if left else hi - arm
            y0 = lo if top else hi - arm
            vx = lo if left else hi - stroke
            hy = lo if top else hi - stroke
            parts.append(rect(x0, hy, x0 + arm, hy + stroke))
            parts.append(rect(vx, y0, vx + stroke, y0 + arm))
    return union(*parts)


def icon_image(size):
    margin, radius, inset, arm, stroke, dot, dot_corner, edge = LAYOUT[size]
    canvas = Canvas(size, size)
    lo, hi = margin, size - margin
    tile = rounded_rect(lo, lo, hi, hi, radius)
    span = 2.0 * (hi - lo)
    fill_shape(canvas, tile, lambda x, y: mix(TEAL, BLUE, ((x + y - 2 * lo) / span) ** 1.3))
    inner = rounded_rect(lo + edge, lo + edge, hi - edge, hi - edge, max(radius - edge, 0))
    fill_shape(canvas, difference(tile, inner), EDGE[:3] + (150,))
    fill_shape(canvas, _brackets(size, inset, arm, stroke), WHITE)
    mid = size / 2
    fill_shape(canvas, rounded_rect(mid - dot, mid - dot, mid + dot, mid + dot, dot_corner), WHITE)
    return canvas
