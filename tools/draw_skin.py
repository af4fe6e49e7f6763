#!/usr/bin/python3
"""Draws the uninstaller's skin bitmaps and its icon into res/.

The images are committed; the build never runs this script. Run it again only to change the artwork:
    /usr/bin/python3 tools/draw_skin.py [OUTPUT_DIR]
Needs python3-pil and fonts-noto-cjk (Debian packages).

The masks are drawn pixel by pixel, not anti-aliased by a library, because the window shapes depend on
exactly which pixels are pure white: RGB(255, 255, 255) lies outside a window, every other colour inside.
"""
import math
import os
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

PANEL = (33, 33, 33)
PINK = (246, 86, 159)
GREY = (151, 160, 161)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
HEADING = (200, 200, 200)

# Internal oversampling for everything that is not a mask.
SS = 4

FONT_DIR = "/usr/share/fonts/opentype/noto"


def korean_font(px, bold=True):
    """The Korean face of Noto Sans CJK, found by name: the index of a face inside the .ttc varies."""
    path = os.path.join(FONT_DIR, "NotoSansCJK-Bold.ttc" if bold else "NotoSansCJK-Regular.ttc")
    for index in range(16):
        font = ImageFont.truetype(path, px, index=index)
        if font.getname()[0] == "Noto Sans CJK KR":
            return font
    raise SystemExit("Noto Sans CJK KR not found in " + path)


# ---------------------------------------------------------------------------------------------- files

def write_bmp(path, img):
    """24-bit BI_RGB, bottom-up, 40-byte header, rows padded to four bytes: what the resource loader and
    the mask code expect, independent of how PIL would choose to write a BMP."""
    img = img.convert("RGB")
    w, h = img.size
    stride = (w * 3 + 3) & ~3
    pixels = img.tobytes()
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray(pixels[y * w * 3:(y + 1) * w * 3])
        row[0::3], row[2::3] = row[2::3], row[0::3]  # RGB to BGR
        rows.append(bytes(row) + b"\0" * (stride - w * 3))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(header + info + data)


def write_ico(path, images):
    """Every size as a 32-bit DIB with alpha and an AND mask; no PNG entries, so that old loaders read
    them all."""
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for img in images:
        w, h = img.size
        rgba = img.convert("RGBA")
        px = rgba.tobytes()
        xor = bytearray()
        for y in range(h - 1, -1, -1):
            row = bytearray(px[y * w * 4:(y + 1) * w * 4])
            row[0::4], row[2::4] = row[2::4], row[0::4]  # RGBA to BGRA
            xor += row
        and_stride = ((w + 31) // 32) * 4
        mask = bytearray()
        alpha = rgba.getchannel("A").tobytes()
        for y in range(h - 1, -1, -1):
            bits = bytearray(and_stride)
            for x in range(w):
                if alpha[y * w + x] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        blob = info + bytes(xor) + bytes(mask)
        entries.append(struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs))


# ---------------------------------------------------------------------------------------------- shapes

def rounded_corner_mask(w, h, profile):
    """Black, with white corners; profile[i] is the number of white pixels in the i-th row from each
    horizontal edge, counted from each vertical edge."""
    img = Image.new("RGB", (w, h), BLACK)
    px = img.load()
    for i, n in enumerate(profile):
        for x in range(n):
            for y in (i, h - 1 - i):
                px[x, y] = WHITE
                px[w - 1 - x, y] = WHITE
    return img


def pill_inside(x, y, w, h):
    """Whether the centre of pixel (x, y) lies in a w x h bar whose ends are semicircles of radius h/2."""
    r = h / 2
    cx, cy = x + 0.5, y + 0.5
    nearest_x = min(max(cx, r), w - r)
    return (cx - nearest_x) ** 2 + (cy - r) ** 2 <= r * r


def pill_mask(w=160, h=48):
    img = Image.new("RGB", (w, h), WHITE)
    px = img.load()
    for y in range(h):
        for x in range(w):
            if pill_inside(x, y, w, h):
                px[x, y] = BLACK
    return img


def pill_coverage(w, h):
    """Anti-aliased coverage of the pill, so that the edge pixels that the mask keeps blend into the dark
    panel behind the button instead of showing a staircase."""
    big = Image.new("L", (w * SS, h * SS), 0)
    ImageDraw.Draw(big).rounded_rectangle((0, 0, w * SS - 1, h * SS - 1), radius=h * SS // 2, fill=255)
    return big.resize((w, h), Image.LANCZOS)


def glyph_mask(w, h, draw_shape, solid=0.75, faint=0.25):
    """A small glyph from its oversampled coverage: black where it is nearly covered, grey on the edges,
    pure white where it hardly touches. The greys stay below 255 so that they count as inside."""
    big = Image.new("L", (w * SS, h * SS), 0)
    draw_shape(ImageDraw.Draw(big), SS)
    cov = big.resize((w, h), Image.BOX)
    img = Image.new("RGB", (w, h), WHITE)
    px, cv = img.load(), cov.load()
    for y in range(h):
        for x in range(w):
            c = cv[x, y] / 255
            if c >= solid:
                px[x, y] = BLACK
            elif c > faint:
                g = min(254, round(255 * (1 - c)))
                px[x, y] = (g, g, g)
    return img


# ---------------------------------------------------------------------------------------------- artwork

def caption(img, text, colour, px_size):
    """A caption centred on its pill, placed by the ink of its glyphs, not by the font's line box."""
    w, h = img.size
    font = korean_font(px_size * SS)
    big = Image.new("L", (w * SS, h * SS), 0)
    d = ImageDraw.Draw(big)
    left, top, right, bottom = d.textbbox((0, 0), text, font=font)
    d.text(((w * SS - (right - left)) / 2 - left, (h * SS - (bottom - top)) / 2 - top), text, font=font,
           fill=255)
    alpha = big.resize((w, h), Image.LANCZOS)
    img.paste(Image.new("RGB", (w, h), colour), (0, 0), alpha)


def pill_button(fill, text, text_colour):
    w, h = 160, 48
    img = Image.new("RGB", (w, h), PANEL)
    cov = pill_coverage(w, h)
    # Flat colour: the skin's colours are exact, so the code and the art can match them.
    body = Image.new("RGB", (w, h), fill)
    img.paste(body, (0, 0), cov)
    caption(img, text, text_colour, 19)
    return img


def brisklane_logo(size, colours, alpha=255, ring=False):
    """The launcher's emblem: three slanted lanes, each a parallelogram in its own colour, the middle one
    running furthest ahead like an arrow; the large version sits in a ring of the same three colours.
    Drawn oversampled, returned as RGBA of size x size."""
    s = size * SS
    layer = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    inner = 0.62 if ring else 1.0
    off = s * (1 - inner) / 2
    lane_h = s * inner * 0.20
    gap = s * inner * 0.09
    slant = s * inner * 0.26
    top = off + (s * inner - (3 * lane_h + 2 * gap)) / 2
    for i, colour in enumerate(colours):
        y0 = top + i * (lane_h + gap)
        y1 = y0 + lane_h
        x0 = off + s * inner * (0.06 + 0.10 * i)
        x1 = off + s * inner * [0.80, 0.94, 0.72][i]
        lane = Image.new("L", (s, s), 0)
        ImageDraw.Draw(lane).polygon([(x0 + slant, y0), (x1, y0), (x1 - slant, y1), (x0, y1)], fill=255)
        # Each lane brightens towards its front end.
        paint = Image.new("RGB", (s, s), colour)
        light = tuple(round(v + (255 - v) * 0.35) for v in colour)
        ramp = Image.linear_gradient("L").rotate(90, expand=True).transpose(Image.FLIP_LEFT_RIGHT)
        paint.paste(Image.new("RGB", (s, s), light), (0, 0), ramp.resize((s, s)).point(lambda v: v // 2))
        layer.paste(Image.merge("RGBA", (*paint.split(), lane.point(lambda v: v * alpha // 255))), (0, 0),
                    lane)
    if ring:
        d = ImageDraw.Draw(layer)
        width = round(s * 0.055)
        box = (width, width, s - width, s - width)
        for colour, (start, end) in zip(colours, [(195, 315), (320, 70), (75, 190)]):
            d.arc(box, start, end, fill=colour + (alpha,), width=width)
    return layer.resize((size, size), Image.LANCZOS)


LOGO_COLOURS = [(255, 154, 60), PINK, (72, 196, 230)]


def main_background():
    w, h = 760, 424
    img = Image.new("RGB", (w, h), PANEL)

    # The big emblem over the right half: a soft glow, then the lanes, dimmed so that the white question
    # and note the dialog writes over the panel stay readable where they reach into it.
    glow = Image.new("L", (w, h), 0)
    ImageDraw.Draw(glow).ellipse((460, 70, 740, 330), fill=70)
    glow = glow.filter(ImageFilter.GaussianBlur(50))
    img.paste(Image.new("RGB", (w, h), (88, 46, 96)), (0, 0), glow)
    big = brisklane_logo(240, LOGO_COLOURS, alpha=170, ring=True)
    img.paste(big, (480, 76), big)

    # The small emblem and the launcher's name at the top left.
    small = brisklane_logo(30, LOGO_COLOURS)
    img.paste(small, (24, 16), small)
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 20 * SS)
    layer = Image.new("L", (w * SS, 60 * SS), 0)
    ImageDraw.Draw(layer).text((62 * SS, 31 * SS), "Brisklane", font=font, fill=255, anchor="lm")
    img.paste(Image.new("RGB", (w, 60), WHITE), (0, 0), layer.resize((w, 60), Image.LANCZOS))

    # A hairline under the title row, as a quiet frame for the question below.
    ImageDraw.Draw(img).line((24, 62, 736, 62), fill=(48, 48, 48))
    return img


def message_background():
    w, h = 486, 272
    img = Image.new("RGB", (w, h), PANEL)
    font = korean_font(20 * SS)
    layer = Image.new("L", (w * SS, 64 * SS), 0)
    ImageDraw.Draw(layer).text((32 * SS, 34 * SS), "알림", font=font, fill=255, anchor="lm")
    img.paste(Image.new("RGB", (w, 64), HEADING), (0, 0), layer.resize((w, 64), Image.LANCZOS))
    ImageDraw.Draw(img).line((32, 60, 454, 60), fill=(52, 52, 52))
    return img


def message_mask():
    img = rounded_corner_mask(486, 272, [8, 5, 3, 2, 2, 1, 1, 1])
    # Light grey marks where the heading, the text and the OK button sit. Grey is inside like black, so
    # the marks only guide whoever edits the artwork.
    d = ImageDraw.Draw(img)
    light = (210, 210, 210)
    d.rectangle((32, 22, 80, 46), fill=light)
    d.rectangle((32, 75, 32 + 420 - 1, 75 + 100 - 1), fill=light)
    d.rectangle((295, 193, 295 + 160 - 1, 193 + 48 - 1), fill=light)
    return img


def progress_fill():
    w, h = 700, 14
    img = Image.new("RGB", (w, h), PINK)
    px = img.load()
    # Lighter towards the rounded ends, so that the ends read as caps.
    for x in list(range(6)) + list(range(w - 6, w)):
        t = (6 - min(x, w - 1 - x)) / 6 * 0.45
        c = tuple(round(v + (255 - v) * t) for v in PINK)
        for y in range(h):
            px[x, y] = c
    return img


def close_cross_mask():
    def shape(d, s):
        width = 2.2 * s
        d.line((1.5 * s, 2 * s, 13.5 * s, 14 * s), fill=255, width=round(width))
        d.line((13.5 * s, 2 * s, 1.5 * s, 14 * s), fill=255, width=round(width))
    return glyph_mask(15, 16, shape)


def minimise_mask():
    img = Image.new("RGB", (17, 4), (160, 160, 160))
    d = ImageDraw.Draw(img)
    d.rectangle((1, 1, 15, 2), fill=BLACK)
    px = img.load()
    px[0, 0] = WHITE
    px[0, 3] = WHITE
    return img


# ---------------------------------------------------------------------------------------------- icon

def icon_master(s=1024):
    """A character portrait on an orange rounded square, drawn once large and scaled to every size."""
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    # Orange ground with a warm vertical gradient.
    ground = Image.new("RGB", (s, s))
    gd = ImageDraw.Draw(ground)
    for y in range(s):
        t = y / (s - 1)
        gd.line((0, y, s, y), fill=(255, round(170 - 60 * t), round(60 - 30 * t)))
    square = Image.new("L", (s, s), 0)
    ImageDraw.Draw(square).rounded_rectangle((0, 0, s - 1, s - 1), radius=s * 0.22, fill=255)
    img.paste(ground, (0, 0), square)

    portrait = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(portrait)
    hair = (44, 38, 74)
    skin = (255, 222, 196)
    shirt = (246, 86, 159)
    # Shoulders and collar.
    d.ellipse((0.16 * s, 0.74 * s, 0.84 * s, 1.30 * s), fill=shirt)
    d.polygon([(0.42 * s, 0.74 * s), (0.58 * s, 0.74 * s), (0.5 * s, 0.84 * s)], fill=(255, 255, 255))
    # Neck.
    d.rectangle((0.44 * s, 0.62 * s, 0.56 * s, 0.78 * s), fill=(236, 196, 170))
    # Hair behind the head.
    d.ellipse((0.22 * s, 0.14 * s, 0.78 * s, 0.72 * s), fill=hair)
    # Face.
    d.ellipse((0.29 * s, 0.24 * s, 0.71 * s, 0.70 * s), fill=skin)
    # Fringe: a cap of hair with a swept edge.
    d.chord((0.25 * s, 0.14 * s, 0.75 * s, 0.56 * s), 180, 360, fill=hair)
    d.polygon([(0.30 * s, 0.35 * s), (0.52 * s, 0.33 * s), (0.36 * s, 0.46 * s)], fill=hair)
    d.polygon([(0.48 * s, 0.34 * s), (0.72 * s, 0.35 * s), (0.66 * s, 0.44 * s)], fill=hair)
    # Eyes with highlights.
    for cx in (0.41, 0.59):
        d.ellipse(((cx - 0.035) * s, 0.47 * s, (cx + 0.035) * s, 0.55 * s), fill=(40, 32, 60))
        d.ellipse(((cx - 0.012) * s, 0.48 * s, (cx + 0.008) * s, 0.505 * s), fill=(255, 255, 255))
    # Cheeks and a smile.
    for cx in (0.36, 0.64):
        d.ellipse(((cx - 0.03) * s, 0.56 * s, (cx + 0.03) * s, 0.59 * s), fill=(255, 176, 170))
    d.arc((0.44 * s, 0.54 * s, 0.56 * s, 0.63 * s), 20, 160, fill=(170, 70, 80), width=round(0.014 * s))
    # Headphones: the launcher is for games.
    band = (60, 60, 70)
    d.arc((0.20 * s, 0.12 * s, 0.80 * s, 0.72 * s), 190, 350, fill=band, width=round(0.035 * s))
    for x0 in (0.19, 0.73):
        d.rounded_rectangle((x0 * s, 0.40 * s, (x0 + 0.08) * s, 0.56 * s), radius=0.03 * s,
                            fill=(72, 196, 230))
    clipped = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    clipped.paste(portrait, (0, 0), ImageChops.multiply(portrait.getchannel("A"), square))
    img.alpha_composite(clipped)
    return img


# ---------------------------------------------------------------------------------------------- main

def build(out):
    pill = pill_mask()
    bitmaps = {
        "main_bk.bmp": main_background(),
        "main_mask.bmp": rounded_corner_mask(760, 424, [4, 2, 1, 1]),
        "btn_cancel_mask.bmp": pill,
        "btn_cancel.bmp": pill_button(GREY, "취소", PANEL),
        "btn_uninstall_mask.bmp": pill,
        "btn_uninstall.bmp": pill_button(PINK, "삭제", WHITE),
        "progress_bar.bmp": Image.new("RGB", (700, 14), WHITE),
        "progress_fill.bmp": progress_fill(),
        "progress_mask.bmp": rounded_corner_mask(700, 14, [3, 2, 1]),
        "btn_finish_mask.bmp": pill,
        "btn_finish.bmp": pill_button(PINK, "안녕히 가세요", WHITE),
        "btn_close_mask.bmp": close_cross_mask(),
        "btn_close.bmp": Image.new("RGB", (15, 16), WHITE),
        "btn_minimize_mask.bmp": minimise_mask(),
        "btn_minimize.bmp": Image.new("RGB", (17, 4), WHITE),
        "msg_bk.bmp": message_background(),
        "msg_mask.bmp": message_mask(),
        "btn_ok_mask.bmp": pill,
        "btn_ok.bmp": pill_button(PINK, "확인", WHITE),
    }
    for name, img in bitmaps.items():
        write_bmp(os.path.join(out, name), img)
    master = icon_master()
    sizes = [16, 24, 32, 48, 64, 96, 128, 192, 256]
    write_ico(os.path.join(out, "DeRovavuruv.ico"), [master.resize((n, n), Image.BOX) for n in sizes])


if __name__ == "__main__":
    build(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                 "..", "res"))
