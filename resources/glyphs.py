"""16 x 16 pixel-art pictures: menu images, button glyphs and the small About icons.

Every pixel is either fully opaque or fully transparent (all four bytes zero), so the
pictures read the same with straight or premultiplied alpha, and no opaque pixel is pure
black, so black can also serve as a mask colour where alpha is not understood."""

from pixels import from_art, hex_colour, muted_grey, recolour

PALETTE = {
    "k": hex_colour("#2B3648"),  # outline
    "d": hex_colour("#687587"),
    "g": hex_colour("#A3AEBB"),
    "l": hex_colour("#DCE2EA"),
    "w": hex_colour("#FFFFFF"),
    "b": hex_colour("#2F6FD6"),
    "B": hex_colour("#1D4FA8"),
    "c": hex_colour("#A9D3FF"),
    "t": hex_colour("#17B3A3"),
    "h": hex_colour("#FFE7A0"),
    "y": hex_colour("#F7C948"),
    "Y": hex_colour("#D9962B"),
    "r": hex_colour("#E0463C"),
    "R": hex_colour("#A8281F"),
    "n": hex_colour("#B07A43"),
    "G": hex_colour("#2FA84F"),
    "H": hex_colour("#1B6B31"),
}

RESTORE = [
    "................",
    ".....kkkkkkkkkk.",
    ".....kBBBBBBBBk.",
    ".....kllllllllk.",
    ".....kllllllllk.",
    ".kkkkkkkkkklllk.",
    ".kbbbbbbbbklllk.",
    ".kbbbbbbbbklllk.",
    ".kwwwwwwwwklllk.",
    ".kwwwwwwwwkkkkk.",
    ".kwwwwwwwwk.....",
    ".kwwwwwwwwk.....",
    ".kwwwwwwwwk.....",
    ".kwwwwwwwwk.....",
    ".kkkkkkkkkk.....",
    "................",
]

MINIMIZE = [
    "................",
    "......kkkk......",
    "......kbbk......",
    "......kbbk......",
    "......kbbk......",
    "......kbbk......",
    "...kkkkbbkkkk...",
    "...kbbbbbbbbk...",
    "....kbbbbbbk....",
    ".....kbbbbk.....",
    "......kbbk......",
    ".......kk.......",
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kBBBBBBBBBBBBk.",
    ".kkkkkkkkkkkkkk.",
]

POWER = [
    "................",
    ".....RRRRRR.....",
    "...RRrrrrrrRR...",
    "..RrrrrwwrrrrR..",
    "..RrrwrwwrwrrR..",
    ".RrrwrrwwrrwrrR.",
    ".RrwrrrwwrrrwrR.",
    ".RrwrrrwwrrrwrR.",
    ".RrwrrrrrrrrwrR.",
    ".RrwrrrrrrrrwrR.",
    ".RrrwrrrrrrwrrR.",
    "..RrrwwrrwwrrR..",
    "..RrrrrwwrrrrR..",
    "...RRrrrrrrRR...",
    ".....RRRRRR.....",
    "................",
]

CLIPBOARD = [
    "......kkkk......",
    ".....kllllk.....",
    "..kkkllllllkkk..",
    "..knkkkkkkkknk..",
    "..knwwwwwwwwnk..",
    "..knwggggggwnk..",
    "..knwwwwwwwwnk..",
    "..knwggggwwwnk..",
    "..knwwwwwwwwnk..",
    "..knwggggggwnk..",
    "..knwwwwwwwwnk..",
    "..knwgggwwwwnk..",
    "..knwwwwwwwwnk..",
    "..knnnnnnnnnnk..",
    "..kkkkkkkkkkkk..",
    "................",
]

FILE = [
    "................",
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwbbbbwklk....",
    "..kwwwwwwkllk...",
    "..kwwwwwwkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbbbbwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbbwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbbbbwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
]

STOPWATCH = [
    "......kkkk......",
    "......krrk......",
    ".......kk.......",
    ".....kkkkkk.....",
    "...kkbbbbbbkk...",
    "..kbbwwwwwwbbk..",
    "..kbwwwkwwwwbk..",
    "..kbwwwkwwwwbk..",
    "..kbwwwkkkkwbk..",
    "..kbwwwwwwwwbk..",
    "..kbwwwwwwwwbk..",
    "..kbwwwwwwwwbk..",
    "..kbbwwwwwwbbk..",
    "...kkbbbbbbkk...",
    ".....kkkkkk.....",
    "................",
]

def monitor(screen):
    """A monitor on a stand around eight rows of twelve screen pixels."""
    return (["................", ".kkkkkkkkkkkkkk."] + [".k" + row + "k." for row in screen] +
            [".kllllllllllllk.",
             ".kkkkkkkkkkkkkk.",
             "......kllk......",
             "....kkllllkk....",
             "....kkkkkkkk....",
             "................"])


# The whole screen in the viewfinder's brackets.
FULL_SCREEN = monitor([
    "bbbbbbbbbbbb",
    "bwwwbbbbwwwb",
    "bwbbbbbbbbwb",
    "bbbbbbbbbbbb",
    "bbbbbbbbbbbb",
    "bwbbbbbbbbwb",
    "bwwwbbbbwwwb",
    "bbbbbbbbbbbb",
])

COMPUTER = monitor([
    "cccccbbbbbbb",
    "ccccbbbbbbbb",
    "cccbbbbbbbbb",
    "ccbbbbbbbbbb",
    "cbbbbbbbbbbb",
    "bbbbbbbbbbbb",
    "bbbbbbbbbbbb",
    "bbbbbbbbbbbb",
])


MARQUEE = [
    "................",
    "................",
    ".bbwbbwbbwbbwbb.",
    ".bccccccccccccb.",
    ".wccccccccccccw.",
    ".bccccccccccccb.",
    ".bccccccccccccb.",
    ".wccccccccccccw.",
    ".bccccccccccccb.",
    ".bccccccccccccb.",
    ".wccccccccccccw.",
    ".bccccccccccccb.",
    ".bccccccccccccb.",
    ".wccccccccccccw.",
    ".bbwbbwbbwbbwbb.",
    "................",
]

WINDOW = [
    "................",
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kbbbbbbbbbrrrk.",
    ".kbbbbbbbbbrrrk.",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kwllllwwwwwwwk.",
    ".kwllllwggggwwk.",
    ".kwllllwwwwwwwk.",
    ".kwwwwwwggggwwk.",
    ".kwggggwwwwwwwk.",
    ".kwwwwwwggggwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
]

FOLDER = [
    "................",
    "................",
    ".kkkkk..........",
    "kYYYYYk.........",
    "kYYYYYYkkkkkkkk.",
    "kYYYYYYYYYYYYYk.",
    "khhhhhhhhhhhhhk.",
    "kyyyyyyyyyyyyyk.",
    "kyyyyyyyyyyyyyk.",
    "kyyyyyyyyyyyyyk.",
    "kyyyyyyyyyyyyyk.",
    "kyyyyyyyyyyyyyk.",
    "kyyyyyyyyyyyyyk.",
    "kkkkkkkkkkkkkkk.",
    "................",
    "................",
]

KEYBOARD = [
    "................",
    "................",
    "................",
    "................",
    "kkkkkkkkkkkkkkk.",
    "kgggggggggggggk.",
    "kgwwgwwgwwgwwgk.",
    "kgggggggggggggk.",
    "kgwwgwwgwwgbbgk.",
    "kgggggggggggggk.",
    "kgwgwwwwwwwgwgk.",
    "kgggggggggggggk.",
    "kkkkkkkkkkkkkkk.",
    "................",
    "................",
    "................",
]

DISK = [
    "................",
    ".kkkkkkkkkkkkk..",
    ".kbllllllllbbbk.",
    ".kblllllBBlbbbk.",
    ".kblllllBBlbbbk.",
    ".kbllllllllbbbk.",
    ".kbbbbbbbbbbbbk.",
    ".kbwwwwwwwwwwbk.",
    ".kbwggggggggwbk.",
    ".kbwwwwwwwwwwbk.",
    ".kbwggggggggwbk.",
    ".kbwwwwwwwwwwbk.",
    ".kbwwwwwwwwwwbk.",
    ".kbbbbbbbbbbbbk.",
    ".kkkkkkkkkkkkkk.",
    "................",
]

HOUSE = [
    ".......kk.......",
    "......krrk......",
    ".....krrrrk.....",
    "....krrrrrrk....",
    "...krrrrrrrrk...",
    "..krrrrrrrrrrk..",
    ".krrrrrrrrrrrrk.",
    "kkkkkkkkkkkkkkkk",
    ".khhhhhhhhhhhhk.",
    ".khkkkkhhkkkkhk.",
    ".khknnkhhkcckhk.",
    ".khknnkhhkcckhk.",
    ".khknykhhkkkkhk.",
    ".khknnkhhhhhhhk.",
    ".kkkkkkkkkkkkkk.",
    "................",
]

ENVELOPE = [
    "................",
    "................",
    "................",
    "kkkkkkkkkkkkkkkk",
    "kkwwwwwwwwwwwwkk",
    "kwkwwwwwwwwwwkwk",
    "kwwkwwwwwwwwkwwk",
    "kwwwkwwwwwwkwwwk",
    "kwwwwkwwwwkwwwwk",
    "kwwwwwkkkkwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kkkkkkkkkkkkkkkk",
    "................",
    "................",
]

# A green disc with a white tick: the mark of the selected choice.
SELECTED_BADGE = [
    ".HHHHH.",
    "HGGGGwH",
    "HGGGwwH",
    "HwGwwGH",
    "HwwwGGH",
    "HGwGGGH",
    ".HHHHH.",
]


def picture(art):
    return from_art(art, PALETTE)


def selected(art):
    canvas = picture(art)
    badge = picture(SELECTED_BADGE)
    canvas.paste(badge, canvas.width - badge.width, canvas.height - badge.height)
    return canvas


def not_selected(art):
    return recolour(picture(art), muted_grey)


def menu_images():
    """The popup menu's images in image-list order."""
    return [
        picture(RESTORE), picture(MINIMIZE), picture(POWER),
        selected(CLIPBOARD), not_selected(CLIPBOARD),
        selected(FILE), not_selected(FILE),
        selected(STOPWATCH), not_selected(STOPWATCH),
        selected(FULL_SCREEN), not_selected(FULL_SCREEN),
        selected(MARQUEE), not_selected(MARQUEE),
        selected(WINDOW), not_selected(WINDOW),
    ]


def button_glyphs():
    """Pictures of the directory, keys, save-settings and exit buttons, in that order."""
    return [picture(FOLDER), picture(KEYBOARD), picture(DISK), picture(POWER)]


def small_icons():
    """The 16-pixel icons beside the system name, the home page link and the mail link."""
    return {
        "system": picture(COMPUTER),
        "home": picture(HOUSE),
        "mail": picture(ENVELOPE),
    }
