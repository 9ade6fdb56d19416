"""Images of the UI library: marks, arrows, progress glows, caption strips, light bar, shadows."""

import math

from . import glyphs
from .raster import Canvas, clamp, circle, mix, outline, polygon, polyline, rounded_rect, smoothstep
from .strips import WHITE, BLACK, button_face, join_frames

MARK_GREEN = (70, 135, 65)
MARK_GREY = (119, 119, 119)


def drop_arrow():
    """7 x 5: a dark grey triangle pointing down, pixel-exact so it stays sharp."""
    c = Canvas(7, 5)
    for row, (left, right) in enumerate([(0, 6), (1, 5), (2, 4), (3, 3)], start=1):
        for x in range(left, right + 1):
            c.put(x, row, (64, 64, 64), 255)
    return c


def check_glyph():
    """13 x 12: a green check mark in the 7 x 7 area at 3..9. The mark is told apart by its
    colour, not its alpha (the tint derives alpha from the colour), so the edge pixels blend
    towards white and the paper around the mark is white at alpha 0."""
    c = Canvas(13, 12)
    tick = polyline([(3.7, 6.4), (5.6, 8.5), (9.3, 3.8)], 0.85)
    for y in range(12):
        for x in range(13):
            cover = 0.0
            if 3 <= x <= 9 and 3 <= y <= 9:
                cover = clamp(0.5 - tick(x + 0.5, y + 0.5))
            if cover >= 0.5:
                c.put(x, y, mix(WHITE, MARK_GREEN, cover), 255)
            elif cover > 0:
                c.put(x, y, mix(WHITE, MARK_GREEN, cover), 0)
            else:
                c.put(x, y, WHITE, 0)
    return c


def pointer_arrow():
    """10 x 10: a grey anti-aliased triangle pointing right."""
    c = Canvas(10, 10)
    c.fill(polygon([(3, 1.5), (8.25, 5), (3, 8.5)]), (0x77, 0x77, 0x77))
    return c


def radio_mark():
    """14 x 14: a green filled dot."""
    c = Canvas(14, 14)
    c.fill(circle(7, 7, 3.5), MARK_GREEN)
    return c


def check_mark():
    """14 x 14: a green check mark."""
    c = Canvas(14, 14)
    c.fill(polyline([(3.25, 7.5), (6, 10.25), (11, 4)], 1.1), MARK_GREEN)
    return c


def scroll_arrow():
    """14 x 14: a light blue chevron pointing down."""
    c = Canvas(14, 14)
    c.fill(polyline([(3.5, 5.25), (7, 8.75), (10.5, 5.25)], 1.0), (152, 193, 214))
    return c


def _bell_curve(x, centre, half_width):
    """1 at the centre, falling smoothly to 0 at centre +- half_width."""
    t = clamp(abs(x - centre) / half_width)
    return 0.5 + 0.5 * math.cos(math.pi * t)


def progress_glow_small():
    """90 x 24: white; a highlight that widens and brightens from row 7 down to alpha 235 in
    rows 21 and 22; the top seven rows and the bottom row are empty."""
    c = Canvas(90, 24)
    for y in range(7, 23):
        t = min(1.0, (y - 6) / 15)
        peak = 235 * t * t
        for x in range(90):
            a = peak * _bell_curve(x + 0.5, 45, 12 + 33 * t)
            c.put(x, y, WHITE, int(a + 0.5))
    return c


def progress_glow_wide():
    """161 x 28: white; a wide soft band whose alpha rises from 1 at the top to about 86 near the
    bottom, and a bright bottom row up to 194."""
    c = Canvas(161, 28)
    for x in range(161):
        across = smoothstep(min(x + 0.5, 160.5 - x) / 40)
        for y in range(27):
            c.put(x, y, WHITE, int(1 + 85 * (y / 26) ** 1.6 * across + 0.5))
        c.put(x, 27, WHITE, int(194 * across + 0.5))
    return c


def progress_glow_cyan():
    """126 x 23: cyan whitened towards the centre: a bright line in row 5, a body of alpha about
    70 and a bright spot in the two bottom rows, the last one a darker blue."""
    cyan, deep = (0, 222, 255), (52, 143, 221)
    c = Canvas(126, 23)
    for x in range(126):
        centre = _bell_curve(x + 0.5, 63, 63)
        spot = _bell_curve(x + 0.5, 63, 30)
        colour = mix(cyan, WHITE, 0.6 * centre)
        for y in range(3, 21):
            alpha = 70 * (min(1.0, (y - 2) / 3))
            if y == 5:
                alpha = 244
            elif y in (4, 6):
                alpha = 130
            c.put(x, y, colour, int(alpha * (0.35 + 0.65 * centre) + 0.5))
        c.put(x, 21, mix(cyan, WHITE, 0.7 * spot), int(80 + 175 * spot + 0.5))
        c.put(x, 22, deep, int(60 + 195 * spot + 0.5))
    return c


# Caption strips ----------------------------------------------------------------------------------

CLOSE_HOVER_RED = (232, 17, 35)
CLOSE_PRESSED_RED = (150, 12, 24)
STYLE1_BLUE_HOVER = (60, 150, 235)
STYLE1_BLUE_PRESSED = (30, 105, 190)
STYLE1_CLOSE_HOVER = (240, 90, 45)
STYLE1_CLOSE_PRESSED = (200, 60, 25)


def caption_strip_style0():
    """925 x 20: 30 frames on key 0x7F007F: skin glyphs, menu, minimise, maximise, restore in
    28-pixel frames, then close in 42-pixel frames with red grounds when hot."""
    looks = ["normal", "hover", "pressed", "disabled"]
    frames = [button_face(28, 20, glyphs.palette, look) for look in looks]
    frames.append(button_face(28, 20, glyphs.palette, "glow"))
    frames += [button_face(28, 20, glyphs.shirt, look) for look in looks]
    frames.append(button_face(28, 20, glyphs.shirt, "glow"))
    for glyph in (glyphs.menu_triangle_bar, glyphs.minimise_bar, glyphs.maximise_square,
                  glyphs.restore_squares):
        frames += [button_face(28, 20, glyph, look) for look in looks]
    grounds = [None, CLOSE_HOVER_RED, CLOSE_PRESSED_RED, None]
    frames += [button_face(42, 20, glyphs.close_cross, look, ground)
               for look, ground in zip(looks, grounds)]
    return join_frames(frames, (0x7F, 0x00, 0x7F))


def caption_strip_style1():
    """554 x 20: 18 frames on key 0xFF00FF, normal, hover, pressed each: close (39 wide,
    red-orange when hot), then maximise, restore, minimise, menu and skin (28 wide, blue when
    hot)."""
    frames = [button_face(39, 20, glyphs.close_cross, look, ground) for look, ground in
              (("normal", None), ("hover", STYLE1_CLOSE_HOVER), ("pressed", STYLE1_CLOSE_PRESSED))]
    for glyph in (glyphs.maximise_square, glyphs.restore_squares, glyphs.minimise_bar,
                  glyphs.menu_triangle_bar, glyphs.shirt):
        frames += [button_face(28, 20, glyph, look, ground) for look, ground in
                   (("normal", None), ("hover", STYLE1_BLUE_HOVER),
                    ("pressed", STYLE1_BLUE_PRESSED))]
    return join_frames(frames, (0xFF, 0x00, 0xFF))


def tv_light_bar():
    """481 x 7: a thin bar of light: near-white, a white core line, light grey, a faint shadow;
    every row fades out over the outer hundred pixels (column 0 and the last two are empty)."""
    rows = {1: ((245, 245, 245), 133), 2: (WHITE, 255), 3: ((205, 205, 205), 159),
            4: (BLACK, 41), 5: (BLACK, 10)}
    c = Canvas(481, 7)
    for x in range(481):
        fade = clamp(min(x, 479 - x) / 100)
        for y, (rgb, alpha) in rows.items():
            c.put(x, y, rgb, int(alpha * fade + 0.5))
    return c


def _shadow(band_alphas, corner_radius):
    """100 x 100, black: a band along the edges whose alpha, from the edge inward, follows the
    list exactly on the straight parts; the corners are rounded; the centre is empty."""
    n = len(band_alphas)
    profile = list(band_alphas) + [0]
    edge = rounded_rect(0, 0, 100, 100, corner_radius)
    c = Canvas(100, 100)
    for y in range(100):
        for x in range(100):
            depth = -edge(x + 0.5, y + 0.5) - 0.5  # 0 for the outermost pixel of an edge
            if depth < -0.5 or depth >= n:
                continue
            i = int(math.floor(max(depth, 0.0)))
            t = max(depth, 0.0) - i
            alpha = profile[i] + (profile[i + 1] - profile[i]) * t if i < n - 1 else profile[i]
            if depth < 0:
                alpha *= 1 + 2 * depth  # anti-aliased outer rim of the rounded corners
            c.put(x, y, BLACK, int(alpha + 0.5))
    return c


def shadow5():
    """100 x 100: the 5-pixel drop shadow's nine-slice source."""
    return _shadow([15, 31, 53, 79, 111], 6)


def shadow10():
    """100 x 100: the 10-pixel drop shadow's nine-slice source."""
    return _shadow([11, 19, 28, 40, 53, 68, 85, 105, 122, 137], 11)


def check_mark_strip(height=20, mark=MARK_GREY, hover_box=MARK_GREY, rest_box=MARK_GREY,
                     disabled_box=MARK_GREY):
    """131 x height, six 21-pixel frames on magenta keys: a large mark, the hover box, a small
    mark (twice), the resting box and the disabled box. Marks and boxes share one position in
    their frames, so drawing a mark over a box lines up."""
    top = (height - 20) // 2

    def frame(shape, rgb):
        c = Canvas(21, height)
        c.fill(lambda x, y: shape(x, y - top), rgb)
        return c

    large = polyline([(3, 12.75), (7.25, 17.5), (15.5, 7)], 1.3)
    box = outline(rounded_rect(2.5, 6.5, 15.5, 19.5, 1), 0.5)  # pixels 2..15 x 6..19
    small = polyline([(4.25, 12), (7.5, 15.5), (13.25, 8.25)], 1.15)
    frames = [frame(large, mark), frame(box, hover_box), frame(small, mark), frame(small, mark),
              frame(box, rest_box), frame(box, disabled_box)]
    return join_frames(frames, (0xFF, 0x00, 0xFF))
