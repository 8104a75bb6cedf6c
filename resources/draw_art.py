#!/usr/bin/python3
"""Draw the launcher's pictures: the three edition buttons and the program icon.

Outputs, next to this script:
  kel.bmp dru.bmp pav.bmp     207 x 108, 16-bit 5-5-5 BMP (Windows resources)
  kel.png dru.png pav.png     the same 5-5-5 pixels as 24-bit PNG (Qt window)
  kel@2x.png ... pav@2x.png   the same pictures drawn at 414 x 216 in the
                              same 5-5-5 colours, for screens at twice the
                              pixel density (both builds)
  quorvane-shell.ico          16, 20, 24, 32, 48, 64 and 256 px, 32-bit colour
  quorvane-shell.png          128 x 128 RGBA icon for the Qt window
  hicolor/NxN/apps/quorvane-shell.png
                              the icon at the sizes desktops ask the theme for

Run with the system Python (python3-pil) and the fonts-urw-base35 fonts:
  /usr/bin/python3 resources/draw_art.py
The output is the same bytes on every run (for a given Pillow and FreeType).
The BMP and ICO files are written byte by byte here, because Pillow does not
write 16-bit BMPs, nor icons with a 20 px image.
"""

import io
import os
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = "/usr/share/fonts/opentype/urw-base35"
SERIF_BOLD = os.path.join(FONT_DIR, "P052-Bold.otf")

# Button picture. The window draws it 3 px up and left of the 200 x 101
# button, so only x 3..202 and y 3..103 show; the pressed button shifts it by
# one more pixel and the focus rectangle sits 4 px inside the edge.
PIC_W, PIC_H = 207, 108
SHOWN_CX = 3 + 200 / 2      # centre of the part that shows
SS = 4                      # supersampling factor for shapes and text

EDITIONS = [
    # file stem, title, label under the rule, accent colour
    ("kel", "Kelvarra", "KEL", (214, 52, 40)),     # ember red
    ("dru", "Druvenna", "DRU", (40, 178, 110)),    # emerald
    ("pav", "Pavrosk", "PAV", (70, 120, 235)),     # sapphire
]

# Metallic gold, sampled top (0) to baseline (1) of the lettering; the dark
# band just under the middle is the "horizon" that makes it read as metal.
GOLD = [
    (0.00, (255, 247, 214)),
    (0.28, (250, 222, 140)),
    (0.50, (222, 170, 70)),
    (0.56, (150, 96, 28)),
    (0.66, (196, 138, 44)),
    (0.86, (246, 204, 110)),
    (1.00, (255, 236, 170)),
]
OUTLINE = (52, 30, 8)

# 4 x 4 Bayer matrix for the ordered dither down to 5 bits a channel.
BAYER4 = [
    [0, 8, 2, 10],
    [12, 4, 14, 6],
    [3, 11, 1, 9],
    [15, 7, 13, 5],
]


def load_font(path, size):
    try:
        return ImageFont.truetype(path, size)
    except OSError:
        sys.exit(f"draw_art: font {path} not found (Debian package fonts-urw-base35)")


def gradient(stops, t):
    t = min(max(t, 0.0), 1.0)
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            f = (t - t0) / (t1 - t0) if t1 > t0 else 0.0
            return tuple(a + (b - a) * f for a, b in zip(c0, c1))
    return stops[-1][1]


def smoothstep(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def mask_values(img):
    """An L image as floats 0..1, row-major."""
    return [v / 255.0 for v in img.getdata()]


def downsample(big, w, h):
    return big.resize((w, h), Image.BOX)


# ---------------------------------------------------------------- buttons


def title_masks(title, k):
    """Supersampled masks of the title (face and outline), its top and baseline."""
    font = load_font(SERIF_BOLD, 34 * SS * k)
    size = (PIC_W * SS * k, PIC_H * SS * k)
    baseline = 60 * SS * k
    pos = (round(SHOWN_CX * SS * k), baseline)

    fill = Image.new("L", size, 0)
    ImageDraw.Draw(fill).text(pos, title, font=font, fill=255, anchor="ms")
    outline = Image.new("L", size, 0)
    ImageDraw.Draw(outline).text(pos, title, font=font, fill=255, anchor="ms",
                                 stroke_width=int(1.25 * SS * k), stroke_fill=255)
    top = baseline + font.getbbox(title, anchor="ms")[1]
    return fill, outline, top / SS, baseline / SS


def rule_and_label(label, k):
    """The thin ornamental rule under the title with the edition code in it.

    Returns a supersampled L mask of the rule and one of the label.
    """
    size = (PIC_W * SS * k, PIC_H * SS * k)
    y = 76 * SS * k
    cx = SHOWN_CX * SS * k

    font = load_font(SERIF_BOLD, 11 * SS * k)
    spacing = 3 * SS * k
    widths = [font.getlength(ch) for ch in label]
    total = sum(widths) + spacing * (len(label) - 1)

    text = Image.new("L", size, 0)
    d = ImageDraw.Draw(text)
    x = cx - total / 2
    for ch, w in zip(label, widths):
        d.text((x, y + 4 * SS * k), ch, font=font, fill=255, anchor="ls")
        x += w + spacing

    rule = Image.new("L", size, 0)
    d = ImageDraw.Draw(rule)
    gap = total / 2 + 9 * SS * k      # clear space around the label
    reach = 66 * SS * k               # how far each arm runs from the centre
    half = SS * k // 2                # half the line's thickness
    for side in (-1, 1):
        inner = cx + side * gap
        outer = cx + side * reach
        x0, x1 = sorted((inner, outer))
        d.rectangle([x0, y - half, x1, y + half - 1], fill=255)
        # a small diamond where each arm meets the label
        r = 2.5 * SS * k
        dx = inner - side * 2 * SS * k
        d.polygon([(dx - r, y), (dx, y - r), (dx + r, y), (dx, y + r)], fill=255)
    return rule, text


def button_pixels(title, label, accent, k=1):
    """The picture, drawn k times as large, as a list of (r, g, b) floats
    in 0..255, row-major. Every length scales with k, so each size is drawn
    from the shapes and not enlarged from the smaller picture."""
    w, h = PIC_W * k, PIC_H * k
    fill_big, outline_big, top, baseline = title_masks(title, k)
    rule_big, label_big = rule_and_label(label, k)

    # The glow is the outline shape blurred wide.
    glow_big = outline_big.filter(ImageFilter.GaussianBlur(4 * SS * k))
    # Light from above: the fill minus itself shifted down catches the top
    # edges of every stroke.
    shifted = ImageChops.offset(fill_big, 0, SS * k)
    shine_big = ImageChops.subtract(fill_big, shifted).filter(
        ImageFilter.GaussianBlur(SS / 2 * k))

    fill = mask_values(downsample(fill_big, w, h))
    outline = mask_values(downsample(outline_big, w, h))
    glow = mask_values(downsample(glow_big, w, h))
    shine = mask_values(downsample(shine_big, w, h))
    rule = mask_values(downsample(rule_big, w, h))
    text = mask_values(downsample(label_big, w, h))

    pale_accent = tuple(a + (255 - a) * 0.45 for a in accent)
    cy = (top + baseline) / 2
    cx = SHOWN_CX * k
    out = []
    for y in range(h):
        t = (y - top) / (baseline - top)
        gold = gradient(GOLD, t)
        for x in range(w):
            i = y * w + x
            # A faint accent haze lifts the title off the black; it fades
            # out well before the edges, which stay black like the window.
            ex = (x - cx) / (92.0 * k)
            ey = (y - cy) / (40.0 * k)
            haze = 0.16 * (1.0 - smoothstep(0.0, 1.0, (ex * ex + ey * ey) ** 0.5))
            c = [a * haze for a in accent]
            # Glow around the lettering, added like light.
            g = glow[i] * 0.95
            c = [min(255.0, v + a * g) for v, a in zip(c, accent)]
            # Rule: accent towards its ends, gold near the middle.
            if rule[i] > 0:
                f = 1.0 - smoothstep(18.0 * k, 66.0 * k, abs(x - cx))
                rc = [a + (b - a) * f for a, b in zip(accent, (236, 196, 104))]
                fade = 1.0 - smoothstep(48.0 * k, 68.0 * k, abs(x - cx))
                a = rule[i] * (0.35 + 0.65 * fade)
                c = [v + (r - v) * a for v, r in zip(c, rc)]
            if text[i] > 0:
                c = [v + (p - v) * text[i] for v, p in zip(c, pale_accent)]
            # Dark outline, then the gold face, then the top-edge shine.
            c = [v + (o - v) * outline[i] for v, o in zip(c, OUTLINE)]
            c = [v + (gc - v) * fill[i] for v, gc in zip(c, gold)]
            s = shine[i] * 0.55
            c = [v + (255.0 - v) * s for v in c]
            out.append(tuple(c))
    return out


def to_555(pixels, width):
    """Ordered dither to 5 bits a channel: 5-bit (r, g, b) per pixel."""
    out = []
    for i, px in enumerate(pixels):
        x, y = i % width, i // width
        d = (BAYER4[y % 4][x % 4] + 0.5) / 16.0
        out.append(tuple(min(31, max(0, int(v * 31.0 / 255.0 + d))) for v in px))
    return out


def expand5(v):
    """5-bit channel to 8 bits, the way 16-bit DIBs are shown on 24-bit screens."""
    return (v << 3) | (v >> 2)


def bmp555_bytes(px555, width, height):
    """A bottom-up BI_RGB 16-bit BMP (5-5-5, top bit clear)."""
    stride = (width * 2 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = px555[y * width + x]
            row += struct.pack("<H", (r << 10) | (g << 5) | b)
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    bits = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 16, 0,
                       len(bits), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    return header + info + bits


def png_from_555(px555, width, height):
    img = Image.new("RGB", (width, height))
    img.putdata([tuple(expand5(v) for v in px) for px in px555])
    return img


# ------------------------------------------------------------------- icon

ICON_ACCENTS = [e[3] for e in EDITIONS]

def icon_master(size):
    """The icon design as an RGBA image of size x size.

    A dark rounded tile with a gold "Q" over three short bars in the
    editions' colours.
    """
    s = size / 32.0
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, size - 1, size - 1], radius=6 * s, fill=(58, 58, 72, 255))
    d.rounded_rectangle([1 * s, 1 * s, 31 * s - 1, 31 * s - 1],
                        radius=5 * s, fill=(14, 14, 20, 255))

    # One bar per edition, left to right as their buttons stand.
    for k, accent in enumerate(ICON_ACCENTS):
        x0 = (5 + k * 8) * s        # on whole pixels of the 32 x 32 image
        d.rounded_rectangle([x0, 25 * s, x0 + 6 * s - 1, 28 * s - 1],
                            radius=1.5 * s, fill=accent + (255,))

    # The gold Q, tail included, fitted into the space above the bars.
    box_top, box_bottom, cx = 3.0 * s, 23.5 * s, 16.0 * s
    probe = load_font(SERIF_BOLD, 100)
    l, t, r, b = probe.getbbox("Q", anchor="ls")
    font = load_font(SERIF_BOLD, round(100 * (box_bottom - box_top) / (b - t)))
    l, t, r, b = font.getbbox("Q", anchor="ls")
    pos = (cx - (l + r) / 2, box_top - t)

    fill = Image.new("L", (size, size), 0)
    ImageDraw.Draw(fill).text(pos, "Q", font=font, fill=255, anchor="ls")
    edge = Image.new("L", (size, size), 0)
    ImageDraw.Draw(edge).text(pos, "Q", font=font, fill=255, anchor="ls",
                              stroke_width=max(1, round(1.0 * s)), stroke_fill=255)
    top, baseline = pos[1] + t, pos[1]
    rows = [tuple(round(v) for v in gradient(GOLD, (y - top) / (baseline - top))) + (255,)
            for y in range(size)]
    face = Image.new("RGBA", (size, size))
    face.putdata([rows[i // size] for i in range(size * size)])
    img.paste(Image.new("RGBA", (size, size), OUTLINE + (255,)), (0, 0), edge)
    img.paste(face, (0, 0), fill)
    return img


def icon_entry_bmp(img):
    """One icon image as Windows stores it: a 32-bit BGRA DIB, bottom-up,
    then the AND mask (set where the picture is clear, for old readers)."""
    w, h = img.size
    px = list(img.getdata())
    xor_rows, and_rows = [], []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        bits = bytearray((w + 31) // 32 * 4)
        for x in range(w):
            r, g, b, a = px[y * w + x]
            row += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor_rows.append(bytes(row))
        and_rows.append(bytes(bits))
    xor = b"".join(xor_rows)
    mask = b"".join(and_rows)
    # The header's height counts the colour bitmap and the mask together.
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0,
                       len(xor) + len(mask), 0, 0, 0, 0)
    return info + xor + mask


def png_bytes(img):
    out = io.BytesIO()
    img.save(out, format="PNG", optimize=False)
    return out.getvalue()


def ico_bytes(images):
    """An icon file holding every image given, in full colour; the 256 px
    one as PNG, as Windows keeps its largest icons."""
    datas = [png_bytes(img) if img.size[0] >= 256 else icon_entry_bmp(img) for img in images]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for img, data in zip(images, datas):
        w, h = img.size
        # 0 in the directory stands for 256.
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return directory + entries + b"".join(datas)


# Sizes in the Windows icon: the small and large icons at 100 % to 200 %
# (16, 20, 24, 32, 48, 64) and the 256 px one Explorer shows large.
ICO_SIZES = (16, 20, 24, 32, 48, 64, 256)


def icon_at(size):
    # Drawn large and scaled down so the curves are smooth at every size.
    return icon_master(max(256, size * 8)).resize((size, size), Image.LANCZOS)


# ------------------------------------------------------------------- main


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def save_png(img, name):
    img.save(os.path.join(HERE, name), format="PNG", optimize=False)


# Sizes of the icon theme's fixed-size folders that desktops look in.
HICOLOR_SIZES = (32, 48, 64, 128, 256)


def main():
    for stem, title, label, accent in EDITIONS:
        px = to_555(button_pixels(title, label, accent), PIC_W)
        write(stem + ".bmp", bmp555_bytes(px, PIC_W, PIC_H))
        save_png(png_from_555(px, PIC_W, PIC_H), stem + ".png")
        # At twice the size a BMP would weigh 175 KiB: both builds take the PNG.
        w, h = PIC_W * 2, PIC_H * 2
        px = to_555(button_pixels(title, label, accent, 2), w)
        save_png(png_from_555(px, w, h), stem + "@2x.png")

    write("quorvane-shell.ico", ico_bytes([icon_at(n) for n in ICO_SIZES]))
    master = icon_master(512)
    save_png(master.resize((128, 128), Image.LANCZOS), "quorvane-shell.png")
    for size in HICOLOR_SIZES:
        folder = os.path.join("hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(os.path.join(HERE, folder), exist_ok=True)
        save_png(master.resize((size, size), Image.LANCZOS), os.path.join(folder, "quorvane-shell.png"))


if __name__ == "__main__":
    main()
