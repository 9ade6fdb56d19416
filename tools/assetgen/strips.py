"""Image strips: frames side by side, cut apart at one-pixel columns of a key colour."""

from .raster import Canvas, rounded_rect

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def join_frames(frames, key, key_after_last=False):
    """Frames (canvases of one height) left to right, each followed by an opaque key column
    except the last, unless key_after_last. The whole column is keyed; readers look at row 2."""
    height = frames[0].height
    width = sum(f.width for f in frames) + len(frames) - (0 if key_after_last else 1)
    strip = Canvas(width, height)
    x = 0
    for i, frame in enumerate(frames):
        strip.draw(frame, x, 0)
        x += frame.width
        if key_after_last or i < len(frames) - 1:
            for y in range(height):
                strip.put(x, y, key, 255)
            x += 1
    return strip


def button_face(width, height, glyph, look, ground=None, glyph_rgb=WHITE):
    """One caption-button frame. look: normal, hover, pressed, disabled or glow; ground: a
    colour that fills the frame (hover and pressed looks only)."""
    face = Canvas(width, height)
    cx, cy = width / 2, height / 2
    if ground is not None:
        face.fill(rounded_rect(0, 0, width, height), ground)
    elif look == "hover":
        face.fill(rounded_rect(1, 1, width - 1, height - 1, 3), WHITE, 0.22)
    elif look == "pressed":
        face.fill(rounded_rect(1, 1, width - 1, height - 1, 3), BLACK, 0.22)
    if look == "pressed":
        cy += 1
    shape = glyph(cx, cy)
    if look == "glow":
        for spread, alpha in ((2.5, 0.18), (1.5, 0.25), (0.5, 0.35)):
            face.fill(lambda x, y, s=spread: shape(x, y) - s, glyph_rgb, alpha)
        return face
    if look == "normal":
        face.fill(lambda x, y: shape(x, y - 1), BLACK, 0.25)  # a faint drop shadow
    alpha = {"normal": 0.9, "hover": 1.0, "pressed": 0.95, "disabled": 0.35}[look]
    face.fill(shape, glyph_rgb, alpha)
    return face
