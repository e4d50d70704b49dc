"""Pictures of the About group: the flag and the donation button."""

from pixels import Canvas, from_art, hex_colour, mix, recolour

FLAG_FIELD = hex_colour("#1769AA")
FLAG_EMBLEM = hex_colour("#FFFFFF")


def flag():
    """32 x 16, two colours: the viewfinder emblem of the program on a blue field."""
    canvas = Canvas(32, 16, FLAG_FIELD)
    left, top, right, bottom = 9, 2, 23, 14  # the emblem's box, right and bottom exclusive
    arm, stroke = 4, 2
    for x in (left, right - arm):
        for y in (top, bottom - stroke):
            canvas.fill_rect(x, y, x + arm, y + stroke, FLAG_EMBLEM)
    for x in (left, right - stroke):
        for y in (top, bottom - arm):
            canvas.fill_rect(x, y, x + stroke, y + arm, FLAG_EMBLEM)
    canvas.fill_rect(15, 7, 17, 9, FLAG_EMBLEM)
    return canvas


DONATE_FONT = {
    "D": ["kkkkkk..",
          "kkkkkkk.",
          "kk...kkk",
          "kk....kk",
          "kk....kk",
          "kk....kk",
          "kk....kk",
          "kk....kk",
          "kk...kkk",
          "kkkkkkk.",
          "kkkkkk.."],
    "o": [".kkkkk.",
          "kkkkkkk",
          "kk...kk",
          "kk...kk",
          "kk...kk",
          "kk...kk",
          "kkkkkkk",
          ".kkkkk."],
    "n": ["kkkkkk.",
          "kkkkkkk",
          "kk...kk",
          "kk...kk",
          "kk...kk",
          "kk...kk",
          "kk...kk",
          "kk...kk"],
    "a": [".kkkkk.",
          "kkkkkkk",
          ".....kk",
          ".kkkkkk",
          "kk...kk",
          "kk...kk",
          "kkkkkkk",
          ".kkkkkk"],
    "t": [".kk..",
          ".kk..",
          "kkkkk",
          "kkkkk",
          ".kk..",
          ".kk..",
          ".kk..",
          ".kk..",
          ".kkkk",
          "..kkk"],
    "e": [".kkkkk.",
          "kkkkkkk",
          "kk...kk",
          "kkkkkkk",
          "kkkkkkk",
          "kk.....",
          "kkkkkkk",
          ".kkkkk."],
}

HEART = [
    ".rrr...rrr.",
    "rrwrr.rrrrr",
    "rwrrrrrrrrr",
    "rrrrrrrrrrr",
    "rrrrrrrrrrr",
    ".rrrrrrrrr.",
    "..rrrrrrr..",
    "...rrrrr...",
    "....rrr....",
    ".....r.....",
]

TEXT = hex_colour("#1B2F5E")
SHADOW = hex_colour("#FFF4C4")
BORDER = hex_colour("#8A5A00")
GOLD_TOP = hex_colour("#FFE680")
GOLD_BOTTOM = hex_colour("#F2AE00")


def _text(word):
    """The word in the bold font, letters bottom-aligned on one baseline."""
    height = max(len(DONATE_FONT[c]) for c in word)
    width = sum(len(DONATE_FONT[c][0]) for c in word) + len(word) - 1
    canvas = Canvas(width, height)
    x = 0
    for letter in word:
        art = DONATE_FONT[letter]
        canvas.paste(from_art(art, {"k": TEXT}), x, height - len(art))
        x += len(art[0]) + 1
    return canvas


def donate():
    """88 x 31 gold button with a heart and the word Donate."""
    width, height = 88, 31
    canvas = Canvas(width, height, BORDER)
    for y in range(1, height - 1):
        shade = mix(GOLD_TOP, GOLD_BOTTOM, (y - 1) / (height - 3))
        canvas.fill_rect(1, y, width - 1, y + 1, shade)
    canvas.fill_rect(1, 1, width - 1, 2, mix(GOLD_TOP, hex_colour("#FFFFFF"), 0.6))
    heart = from_art(HEART, {"r": hex_colour("#E0463C"), "w": hex_colour("#FFB3AD")})
    word = _text("Donate")
    gap = 6
    left = (width - heart.width - gap - word.width) // 2
    top = (height - word.height) // 2
    canvas.paste(heart, left, top)
    canvas.paste(recolour(word, lambda _: SHADOW), left + heart.width + gap + 1, top + 1)
    canvas.paste(word, left + heart.width + gap, top)
    return canvas
