"""The small symbols of the caption buttons, as shapes centred on (cx, cy) for a 20-pixel-high
button. Strokes are 1.5 pixels wide so they stay crisp at that size."""

import math

from .raster import circle, outline, polygon, rounded_rect, segment, subtract, union

STROKE = 0.75  # half width


def close_cross(cx, cy, r=4.5):
    return union(segment(cx - r, cy - r, cx + r, cy + r, STROKE * 1.15),
                 segment(cx - r, cy + r, cx + r, cy - r, STROKE * 1.15))


def minimise_bar(cx, cy):
    return rounded_rect(cx - 5, cy + 1.5, cx + 5, cy + 3, 0.5)


def maximise_square(cx, cy):
    return outline(rounded_rect(cx - 4.75, cy - 4.25, cx + 4.75, cy + 4.75, 0.5), STROKE)


def restore_squares(cx, cy):
    front_box = rounded_rect(cx - 5, cy - 2, cx + 2.5, cy + 5.5, 0.5)
    back = outline(rounded_rect(cx - 2.5, cy - 4.5, cx + 5, cy + 3, 0.5), STROKE)
    return union(outline(front_box, STROKE), subtract(back, front_box))


def menu_triangle_bar(cx, cy):
    """A small down-pointing triangle over a bar."""
    triangle = polygon([(cx - 4, cy - 3.5), (cx + 4, cy - 3.5), (cx, cy + 0.5)])
    return union(triangle, rounded_rect(cx - 5, cy + 2.5, cx + 5, cy + 4, 0.5))


def menu_lines(cx, cy):
    return union(*[rounded_rect(cx - 5.5, cy + dy - 0.75, cx + 5.5, cy + dy + 0.75, 0.5)
                   for dy in (-3.5, 0, 3.5)])


def shirt(cx, cy):
    body = rounded_rect(cx - 3.75, cy - 4, cx + 3.75, cy + 5.5, 0.75)
    left_sleeve = polygon([(cx - 2, cy - 5), (cx - 7.75, cy - 3), (cx - 6.5, cy - 0.75),
                           (cx - 3.75, cy + 0.5)])
    right_sleeve = polygon([(cx + 2, cy - 5), (cx + 7.75, cy - 3), (cx + 6.5, cy - 0.75),
                            (cx + 3.75, cy + 0.5)])
    collar = circle(cx, cy - 5.25, 2.25)
    return subtract(union(body, left_sleeve, right_sleeve), collar)


def palette(cx, cy):
    """The alternative skin symbol: a painter's palette."""
    disc = circle(cx, cy, 6)
    holes = union(circle(cx - 2.5, cy - 2.25, 1.2), circle(cx + 1, cy - 3.25, 1.2),
                  circle(cx + 3.5, cy - 0.5, 1.2), circle(cx + 1.75, cy + 3, 1.6))
    return subtract(disc, holes)


def chat_bubble(cx, cy, r):
    bubble = rounded_rect(cx - r, cy - r * 0.75, cx + r, cy + r * 0.6, r * 0.45)
    tail = polygon([(cx - r * 0.45, cy + r * 0.3), (cx - r * 0.05, cy + r * 0.4),
                    (cx - r * 0.6, cy + r * 1.05)])
    return union(bubble, tail)


def down_arrow(cx, top, bottom, half_width):
    head = bottom - half_width * 2.2
    shaft = rounded_rect(cx - half_width * 0.9, top, cx + half_width * 0.9, head + 1, 1)
    point = polygon([(cx - half_width * 2.2, head), (cx + half_width * 2.2, head), (cx, bottom)])
    return union(shaft, point)


def clock_hand(cx, cy, length, angle_degrees, half_width):
    a = math.radians(angle_degrees)
    return segment(cx, cy, cx + length * math.sin(a), cy - length * math.cos(a), half_width)
