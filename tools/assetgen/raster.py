"""A tiny anti-aliased rasteriser that writes RGBA PNG files with the standard library only.

Shapes are signed-distance functions in pixel units (negative inside). A pixel's coverage is
0.5 - distance at its centre, clamped to 0..1: exact on straight edges, a one-pixel soft ramp on
curves, and one evaluation per pixel, which keeps the large strips fast enough in pure Python.
Pixels are kept premultiplied so that painting one shape over another is a plain "over".
"""

import math
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    """Colour between c1 and c2 (0..255 tuples)."""
    return tuple(lerp(a, b, t) for a, b in zip(c1, c2))


def smoothstep(t):
    t = clamp(t)
    return t * t * (3 - 2 * t)


# --- shapes -------------------------------------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_rect(x0, y0, x1, y1, r=0.0):
    """Box whose edges lie on the given coordinates, corners rounded with radius r."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return sdf


def segment(ax, ay, bx, by, half_width):
    """A stroke with round caps from (ax, ay) to (bx, by)."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-12

    def sdf(x, y):
        t = clamp(((x - ax) * dx + (y - ay) * dy) / length2)
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - half_width
    return sdf


def polyline(points, half_width):
    return union(*[segment(*a, *b, half_width) for a, b in zip(points, points[1:])])


def polygon(points):
    """Convex polygon, points in either winding order."""
    edges = []
    area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))
    sign = 1.0 if area > 0 else -1.0
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        nx, ny = (y1 - y0) * sign, (x0 - x1) * sign
        n = math.hypot(nx, ny)
        edges.append((x0, y0, nx / n, ny / n))

    def sdf(x, y):
        return max((x - x0) * nx + (y - y0) * ny for x0, y0, nx, ny in edges)
    return sdf


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def outline(shape, half_width):
    """A stroke along the shape's edge."""
    return lambda x, y: abs(shape(x, y)) - half_width


def inset(shape, amount):
    return lambda x, y: shape(x, y) + amount


# --- the surface --------------------------------------------------------------------------------

class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]
        # Colours of fully transparent pixels, where a reader looks at them (premultiplied
        # storage would lose them); other transparent pixels are written as black.
        self.hidden = {}

    def _clip(self, box):
        if box is None:
            return 0, 0, self.width, self.height
        x0, y0, x1, y1 = box
        return (max(0, int(math.floor(x0))), max(0, int(math.floor(y0))),
                min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1))))

    def blend(self, x, y, rgb, alpha):
        """Paints colour rgb (0..255) at alpha 0..1 over pixel (x, y)."""
        if alpha <= 0:
            return
        p = self.px[y * self.width + x]
        self.hidden.pop(y * self.width + x, None)
        keep = 1.0 - alpha
        p[0] = rgb[0] / 255 * alpha + p[0] * keep
        p[1] = rgb[1] / 255 * alpha + p[1] * keep
        p[2] = rgb[2] / 255 * alpha + p[2] * keep
        p[3] = alpha + p[3] * keep

    def put(self, x, y, rgb, alpha):
        """Replaces pixel (x, y) exactly; alpha 0..255."""
        a = alpha / 255
        self.px[y * self.width + x] = [rgb[0] / 255 * a, rgb[1] / 255 * a, rgb[2] / 255 * a, a]
        if alpha == 0:
            self.hidden[y * self.width + x] = tuple(int(c + 0.5) for c in rgb)
        else:
            self.hidden.pop(y * self.width + x, None)

    def fill(self, shape, rgb, alpha=1.0, box=None):
        """Fills a shape in one colour; box (x0, y0, x1, y1) limits the pixels looked at."""
        x0, y0, x1, y1 = self._clip(box)
        for y in range(y0, y1):
            for x in range(x0, x1):
                cover = 0.5 - shape(x + 0.5, y + 0.5)
                if cover > 0:
                    self.blend(x, y, rgb, alpha * min(cover, 1.0))

    def paint(self, shape, colour_at, box=None):
        """Fills a shape with a colour field: colour_at(x, y) gives (rgb, alpha 0..1)."""
        x0, y0, x1, y1 = self._clip(box)
        for y in range(y0, y1):
            for x in range(x0, x1):
                cover = 0.5 - shape(x + 0.5, y + 0.5)
                if cover > 0:
                    rgb, alpha = colour_at(x + 0.5, y + 0.5)
                    self.blend(x, y, rgb, alpha * min(cover, 1.0))

    def draw(self, other, left, top):
        """Paints another canvas over this one at (left, top)."""
        for y in range(other.height):
            for x in range(other.width):
                r, g, b, a = other.px[y * other.width + x]
                tx, ty = left + x, top + y
                if a > 0 and 0 <= tx < self.width and 0 <= ty < self.height:
                    self.blend(tx, ty, (r / a * 255, g / a * 255, b / a * 255), a)

    def rgba(self, x, y):
        """Pixel (x, y) as straight-alpha 8-bit (r, g, b, a)."""
        r, g, b, a = self.px[y * self.width + x]
        alpha = int(clamp(a) * 255 + 0.5)
        if alpha == 0:
            return self.hidden.get(y * self.width + x, (0, 0, 0)) + (0,)
        return tuple(int(clamp(c / a) * 255 + 0.5) for c in (r, g, b)) + (alpha,)

    def png(self):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)  # filter: none
            for x in range(self.width):
                rows.extend(self.rgba(x, y))
        return encode_png(self.width, self.height, bytes(rows))


def encode_png(width, height, filtered_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(filtered_rows, 9)) + chunk(b"IEND", b""))
