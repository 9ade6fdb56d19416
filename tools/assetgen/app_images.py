"""Images of the countdown program: its windows' panels, buttons, icons and backgrounds."""

from . import glyphs
from .library_images import check_mark_strip
from .raster import (Canvas, circle, lerp, mix, outline, polygon, rounded_rect, segment, subtract,
                     union)
from .strips import WHITE, BLACK, button_face, join_frames

THEME_BLUE = (83, 132, 245)       # the default theme colour 0xF58453 as RGB
CLOSE_GREY = (153, 153, 153)
CLOSE_RED = (232, 17, 35)
WARNING_YELLOW = (255, 193, 7)


def caption_panel():
    """185 x 52: a soft dark tab hanging from the top edge behind the caption buttons."""
    c = Canvas(185, 52)
    tab = rounded_rect(0, -14, 185, 51, 14)
    c.paint(tab, lambda x, y: (BLACK, 0.10 + 0.08 * (1 - y / 52)))
    c.fill(outline(tab, 0.5), WHITE, 0.18, box=(0, 0, 185, 52))
    return c


def caption_button_strip():
    """320 x 25: menu, minimise, maximise and close faces (39 x 25), then the same four hot;
    a magenta key column follows every face."""
    symbols = [glyphs.menu_lines, glyphs.minimise_bar, glyphs.maximise_square, glyphs.close_cross]
    frames = [button_face(39, 25, s, "normal") for s in symbols]
    frames += [button_face(39, 25, s, "hover") for s in symbols[:3]]
    hot_close = Canvas(39, 25)
    hot_close.fill(rounded_rect(1, 1, 38, 24, 4), CLOSE_RED, 0.9)
    hot_close.fill(glyphs.close_cross(19.5, 12.5), WHITE)
    frames.append(hot_close)
    return join_frames(frames, (0xFF, 0x00, 0xFF), key_after_last=True)


def digit_box():
    """150 x 120: a frosted rounded face with a light rim; drawn as a nine-grid (corner 10)."""
    c = Canvas(150, 120)
    face = rounded_rect(0.5, 0.5, 149.5, 119.5, 10)
    c.paint(face, lambda x, y: (WHITE, lerp(0.20, 0.10, y / 120)))
    c.fill(outline(face, 0.5), WHITE, 0.45)
    return c


def settings_check_mark_strip():
    """131 x 25: the settings window's check-box marks, in the library strip's frame order."""
    return check_mark_strip(25, mark=THEME_BLUE, hover_box=THEME_BLUE, rest_box=(192, 192, 192),
                            disabled_box=(220, 220, 220))


def _close(rgb):
    c = Canvas(13, 13)
    c.fill(union(segment(2.5, 2.5, 10.5, 10.5, 0.9), segment(2.5, 10.5, 10.5, 2.5, 0.9)), rgb)
    return c


def close_icon():
    """13 x 13: a grey cross."""
    return _close(CLOSE_GREY)


def close_icon_hot():
    """13 x 13: a red cross, for hover and pressed."""
    return _close(CLOSE_RED)


def logo():
    """100 x 100: a stopwatch silhouette in black (tinted at run time; only alpha counts)."""
    c = Canvas(100, 100)
    cx, cy, r = 50, 56, 36
    watch = union(
        subtract(circle(cx, cy, r), circle(cx, cy, r - 7)),
        rounded_rect(44, 8, 56, 15, 2),                              # crown
        rounded_rect(47.5, 13, 52.5, 22, 1),                         # stem
        segment(cx + 27, cy - 31, cx + 31, cy - 35, 3.5),            # side button
        glyphs.clock_hand(cx, cy, 21, 0, 3),
        glyphs.clock_hand(cx, cy, 14, 120, 3),
        circle(cx, cy, 5.5))
    c.fill(watch, BLACK)
    return c


def pause_icon():
    """66 x 66: two black bars."""
    c = Canvas(66, 66)
    c.fill(union(rounded_rect(17, 13, 28, 53, 3), rounded_rect(38, 13, 49, 53, 3)), BLACK)
    return c


def play_icon():
    """66 x 66: a black triangle pointing right, its corners slightly rounded."""
    c = Canvas(66, 66)
    triangle = polygon([(22, 16), (50, 33), (22, 50)])
    c.fill(lambda x, y: triangle(x, y) - 3, BLACK)
    return c


def notice_background():
    """320 x 120: a dark translucent rounded rectangle filling the picture."""
    c = Canvas(320, 120)
    body = rounded_rect(0, 0, 320, 120, 10)
    c.paint(body, lambda x, y: (mix((44, 46, 52), (24, 25, 29), y / 120), 0.86))
    c.fill(outline(rounded_rect(0.5, 0.5, 319.5, 119.5, 9.5), 0.5), WHITE, 0.10)
    return c


def warning_icon():
    """25 x 25: a yellow warning triangle with a dark exclamation mark."""
    c = Canvas(25, 25)
    triangle = polygon([(12.5, 2.5), (23, 21.5), (2, 21.5)])
    c.fill(lambda x, y: triangle(x, y) - 1.2, WARNING_YELLOW)
    mark = union(segment(12.5, 9, 12.5, 15, 1.25), circle(12.5, 18.4, 1.3))
    c.fill(mark, (60, 45, 0))
    return c


def _service_badge(hot):
    """83 x 27: a pill with a chat bubble holding three dots, a green "online" dot beside it
    and two text-like strokes."""
    c = Canvas(83, 27)
    pill = rounded_rect(0.5, 0.5, 82.5, 26.5, 13)
    ink = WHITE if hot else THEME_BLUE
    if hot:
        c.paint(pill, lambda x, y: (mix((104, 152, 250), THEME_BLUE, y / 27), 1.0))
    else:
        c.fill(pill, WHITE)
        c.fill(outline(pill, 0.6), THEME_BLUE)
    bubble = glyphs.chat_bubble(20, 13, 8)
    c.fill(bubble, ink)
    dots = union(*[circle(x, 12, 1.3) for x in (16.5, 20, 23.5)])
    c.fill(dots, THEME_BLUE if hot else WHITE)
    c.fill(circle(29, 7, 2.5), (52, 199, 89))
    c.fill(union(rounded_rect(36, 9, 70, 11.5, 1.25), rounded_rect(36, 15.5, 60, 18, 1.25)),
           ink, 0.85)
    return c


def service_badge():
    """83 x 27: the about window's online-service badge."""
    return _service_badge(hot=False)


def service_badge_hot():
    """83 x 27: the same badge highlighted, for hover and pressed."""
    return _service_badge(hot=True)


def updater_background():
    """392 x 274 on white: a blue header with soft circles and a cloud with a download arrow."""
    c = Canvas(392, 274)
    c.fill(rounded_rect(0, 0, 392, 274), WHITE)
    header = rounded_rect(0, 0, 392, 150)
    c.paint(header, lambda x, y: (mix((104, 152, 250), THEME_BLUE, y / 150), 1.0))
    for cx, cy, r, a in ((40, 30, 60, 0.08), (350, 130, 80, 0.07), (300, 20, 30, 0.10)):
        c.fill(circle(cx, cy, r), WHITE, a, box=(0, 0, 392, 150))
    cloud = union(circle(170, 80, 26), circle(205, 68, 34), circle(238, 86, 22),
                  rounded_rect(150, 78, 258, 108, 15))
    c.fill(lambda x, y: cloud(x, y - 3), BLACK, 0.08)  # shadow
    c.fill(cloud, WHITE)
    c.fill(glyphs.down_arrow(200, 60, 100, 5), THEME_BLUE)
    c.fill(rounded_rect(186, 100, 214, 104, 2), THEME_BLUE)
    return c


def app_icon(size):
    """The program icon at one size: a white stopwatch on a blue disc."""
    c = Canvas(size, size)
    s = size / 48
    cx, cy = size / 2, size / 2 + 2 * s
    c.fill(circle(size / 2, size / 2, size / 2 - 0.5), THEME_BLUE)
    dial = circle(cx, cy, 15 * s)
    c.fill(dial, WHITE)
    c.fill(rounded_rect(cx - 3 * s, cy - 21 * s, cx + 3 * s, cy - 16 * s, s), WHITE)
    hand_width = max(0.75, 1.6 * s)
    c.fill(union(glyphs.clock_hand(cx, cy, 10 * s, 0, hand_width),
                 glyphs.clock_hand(cx, cy, 7 * s, 120, hand_width),
                 circle(cx, cy, max(1.0, 2.4 * s))), THEME_BLUE)
    return c

