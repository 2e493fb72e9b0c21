#!/usr/bin/env python3
"""Writes the results-table symbol pictures (data/icons/symbols/*.svg).

The table draws these beside measured values, scaled to the text height of its font: RCD test
currents (wave shape and starting phase, multiple of the rated current), marks of checklists,
the phase-sequence, ramp and clamp signs. Lettering is drawn as strokes on a small grid, so the
pictures need no font and stay sharp at any scale. Run it again after changing a shape.
"""
import os

INK = "#37474F"
MUTED = "#90A4AE"
BLUE = "#1E6FC0"
GREEN = "#2E7D32"
RED = "#C62828"
H = 16  # every picture is 16 units high; widths vary

# Stroke glyphs on a 4 x 6 box (x right, y down).
GLYPHS = {
    "1": "M1 1L2.2 0V6M1 6H3.4",
    "2": "M0.2 1.2Q0.6 0 2 0Q3.8 0 3.8 1.6Q3.8 3 0.2 6H4",
    "3": "M0.2 0.6Q1 0 2 0Q3.8 0 3.8 1.5Q3.8 3 2 3Q3.9 3 3.9 4.5Q3.9 6 2 6Q0.9 6 0.1 5.4",
    "5": "M3.8 0H0.7L0.4 2.8Q1.4 2.3 2.2 2.3Q3.9 2.3 3.9 4.1Q3.9 6 2 6Q0.8 6 0.1 5.3",
    "x": "M0.4 2.2L3.6 5.4M3.6 2.2L0.4 5.4",
    "G": "M3.9 1Q3.3 0 2.1 0Q0 0 0 3Q0 6 2.1 6Q4 6 4 4V3.3H2.3",
    "S": "M3.7 0.8Q3 0 2 0Q0.2 0 0.2 1.5Q0.2 2.8 2 3Q3.8 3.2 3.8 4.5Q3.8 6 2 6Q0.8 6 0.1 5.1",
    "L": "M0.3 0V6H4",
    "C": "M4 1Q3.3 0 2.1 0Q0 0 0 3Q0 6 2.1 6Q3.3 6 4 5",
    "N": "M0.2 6V0L3.8 6V0",
    "A": "M0 6L2 0L4 6M0.7 4H3.3",
    "F": "M3.8 0H0.3V6M0.3 3H3",
    "I": "M2 0V6M0.9 0H3.1M0.9 6H3.1",
    "/": "M0.3 6L3.7 0",
}
HALF = "M0.6 0.9L1.4 0.2V3M0.2 5.8L3.8 0.2M2.4 3.6Q2.6 3 3.2 3Q4 3 4 3.7Q4 4.4 2.4 6H4.1"  # "½"


def place(d, x, y, scale):
    """The glyph path d moved to (x, y) and scaled (absolute M, L, H, V, Q commands only)."""
    import re
    out, cmd, nums = [], None, []
    tokens = re.findall(r"[MLHVQ]|-?[0-9.]+", d)

    def flush():
        if cmd is None:
            return
        vals = []
        for i, v in enumerate(nums):
            if cmd == "H" or (cmd != "V" and i % 2 == 0):
                vals.append(x + v * scale)
            else:
                vals.append(y + v * scale)
        out.append(cmd + " ".join(f"{v:.2f}".rstrip("0").rstrip(".") for v in vals))

    for t in tokens:
        if t.isalpha():
            flush()
            cmd, nums = t, []
        else:
            nums.append(float(t))
    flush()
    return "".join(out)


def text_paths(chars, x, y, scale, colour, width=1.2):
    """Stroked glyphs from (x, y) at scale (a glyph is 4 x 6 units times scale)."""
    out = []
    for ch in chars:
        d = HALF if ch == "h" else GLYPHS[ch]
        out.append(stroke(place(d, x, y, scale), colour, width))
        x += 5 * scale
    return "".join(out)


def svg(width, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{H}" '
            f'viewBox="0 0 {width} {H}">{body}</svg>\n')


def stroke(d, colour=INK, width=1.5):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def wave(kind, phase180, x0=1.0):
    """The test current of an RCD test in a 12 x 12 box from x0: AC sine, A half waves, B DC."""
    if kind == "AC":
        a, b = (2.5, 13.5) if not phase180 else (13.5, 2.5)
        d = (f"M{x0} 8C{x0 + 2} {a} {x0 + 4} {a} {x0 + 6} 8"
             f"C{x0 + 8} {b} {x0 + 10} {b} {x0 + 12} 8")
        return stroke(f"M{x0} 8H{x0 + 12}", MUTED, 0.8) + stroke(d)
    if kind == "A":
        if not phase180:
            base, top = 11, 2.5
        else:
            base, top = 5, 13.5
        d = (f"M{x0} {base}C{x0 + 1} {top} {x0 + 4} {top} {x0 + 5} {base}H{x0 + 7}"
             f"C{x0 + 8} {top} {x0 + 11} {top} {x0 + 12} {base}")
        return stroke(f"M{x0} {base}H{x0 + 12}", MUTED, 0.8) + stroke(d)
    # B: smooth direct current, the DC sign (line over dashes)
    return (stroke(f"M{x0} 6H{x0 + 12}") +
            stroke(f"M{x0} 10H{x0 + 2.5}M{x0 + 4.75} 10H{x0 + 7.25}M{x0 + 9.5} 10H{x0 + 12}"))


def sign(positive, x):
    d = f"M{x} 8H{x + 4}" + (f"M{x + 2} 6V10" if positive else "")
    return stroke(d, BLUE, 1.3)


def multiplier(m, x):
    """"×1", "×½" … in blue, right of a wave."""
    chars = "x" + ("h" if m == "12" else m)
    return text_paths(chars, x, 2.6, 1.8, BLUE, 1.35)


ICONS = {}


def rcd(name, kind, phase180=False, mult=None, polarity=None):
    body = wave(kind, phase180)
    width = 14
    if polarity is not None:
        body += sign(polarity, width)
        width += 5
    if mult:
        body += multiplier(mult, width)
        width += 18
    ICONS[name] = svg(width, body)


# AC and A, 0° and 180°, without and with the multiples of the rated current.
rcd("imAC0", "AC"); rcd("imAC180", "AC", True); rcd("imA0", "A"); rcd("imA180", "A", True)
rcd("imAc120", "AC", False, "12"); rcd("imAc12180", "AC", True, "12")
rcd("imA120", "A", False, "12"); rcd("imA12180", "A", True, "12")
for m in ("1", "2", "5"):
    rcd(f"imAC{m}0", "AC", False, m); rcd(f"imAC{m}180", "AC", True, m)
    rcd(f"imA{m}0", "A", False, m); rcd(f"imA{m}180", "A", True, m)
rcd("imAC0_v", "AC"); rcd("imA0_v", "A")
rcd("imAC0_s", "AC"); rcd("imAC180_s", "AC", True); rcd("imA0_s", "A"); rcd("imA180_s", "A", True)
rcd("imB", "B"); rcd("imBp", "B", polarity=True); rcd("imBm", "B", polarity=False)
rcd("imBp_s", "B", polarity=True); rcd("imBm_s", "B", polarity=False)
for m in ("12", "1", "2", "5"):
    rcd(f"imB{m}p", "B", mult=m, polarity=True)
    rcd(f"imB{m}m", "B", mult=m, polarity=False)

ICONS["imX12"] = svg(19, multiplier("12", 1))
ICONS["imX1"] = svg(19, multiplier("1", 1))
ICONS["imX5"] = svg(19, multiplier("5", 1))


def boxed(name, letter, colour=INK):
    ICONS[name] = svg(14, f'<rect x="1.5" y="1.5" width="11" height="13" rx="1.5" fill="#FFFFFF" '
                          f'stroke="{colour}" stroke-width="1.2"/>' + text_paths(letter, 4, 4, 1.5, colour, 1.4))


boxed("imGen", "G")
boxed("imSel", "S")

ICONS["imStep"] = svg(16, stroke("M1.5 14H4.5V11H7.5V8H10.5V5H13.5V2", INK, 1.5))
ICONS["imSmer"] = svg(16, stroke("M13.2 9.5A5.5 5.5 0 1 1 11.5 3.6", INK, 1.5) +
                      stroke("M8.8 2.2L11.8 3.5L10.6 6.6", INK, 1.5))
ICONS["imClamp"] = svg(16, stroke("M11.5 4.2A5.5 5.5 0 1 0 11.5 11.8", INK, 2.2) +
                       '<circle cx="8" cy="8" r="1.8" fill="#F2A900" stroke="none"/>')
BOX = '<rect x="2" y="2.5" width="11" height="11" rx="1.5" fill="#FFFFFF" stroke="{}" stroke-width="1.2"/>'
ICONS["imUnChecked"] = svg(15, BOX.format(INK))
ICONS["imChecked"] = svg(15, BOX.format(INK) + stroke("M4.5 8L6.8 10.5L11 5", GREEN, 1.8))
ICONS["imNonSelected"] = svg(15, BOX.format(MUTED) + stroke("M5 8H10", MUTED, 1.5))
ICONS["imEmpty"] = svg(9, "")
ICONS["imPass"] = svg(15, stroke("M2.5 8.5L6 12L12.5 3.5", GREEN, 2.2))
ICONS["imFail"] = svg(15, stroke("M3 3.5L12 12.5M12 3.5L3 12.5", RED, 2.2))
ICONS["imBlanc"] = svg(15, BOX.format(MUTED))
ICONS["imMinus"] = svg(15, stroke("M3.5 8H11.5", INK, 2))
ICONS["imL"] = svg(12, text_paths("L", 3, 3.5, 1.5, BLUE, 1.5))
ICONS["imNA"] = svg(22, text_paths("N/A", 1.5, 3.5, 1.3, INK, 1.3))
ICONS["imFI"] = svg(16, text_paths("FI", 2, 3.5, 1.4, INK, 1.4))
for n in ("1", "2", "3"):
    ICONS[f"imC{n}"] = svg(18, text_paths("C" + n, 2, 3.5, 1.4, RED if n == "1" else "#E65100" if n == "2" else BLUE, 1.4))
ICONS["imC_charact"] = svg(9, text_paths("C", 2, 7, 1.1, BLUE, 1.2))
ICONS["imL_charact"] = svg(9, text_paths("L", 2, 7, 1.1, BLUE, 1.2))

if __name__ == "__main__":
    out = os.path.join(os.path.dirname(__file__), "..", "data", "icons", "symbols")
    os.makedirs(out, exist_ok=True)
    for name, text in sorted(ICONS.items()):
        with open(os.path.join(out, name + ".svg"), "w") as f:
            f.write(text)
    print(len(ICONS), "pictures written to", os.path.normpath(out))
