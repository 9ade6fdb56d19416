"""Windows .ico files with classic 32-bit DIB entries (readable by every Windows version and by
Wine, unlike PNG-compressed entries on old systems)."""

import struct


def encode_ico(canvases):
    images = [_dib_entry(c) for c in canvases]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    directory = b""
    for canvas, data in zip(canvases, images):
        directory += struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0,
                                 1, 32, len(data), offset)
        offset += len(data)
    return header + directory + b"".join(images)


def _dib_entry(canvas):
    w, h = canvas.width, canvas.height
    mask_stride = ((w + 31) // 32) * 4
    colour, mask = bytearray(), bytearray()
    for y in reversed(range(h)):  # DIBs run bottom-up
        bits = bytearray(mask_stride)
        for x in range(w):
            r, g, b, a = canvas.rgba(x, y)
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(colour) + len(mask),
                       0, 0, 0, 0)
    return info + bytes(colour) + bytes(mask)
