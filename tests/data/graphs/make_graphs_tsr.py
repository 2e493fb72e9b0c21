#!/usr/bin/env python3
"""Writes graphs.TSR: a document with an insulation time series (line protocol), a step-voltage
series (framed instrument, lines joined by 0x14) and a PV I-U curve. Run it to rebuild the file."""
import math

SEP = "\x14"

def insulation():
    # 10 minutes at 1000 V, a sample every 15 s; the resistance rises as the insulation charges.
    pts = []
    for k in range(0, 41):
        t = 15 * k
        r = 1.2e9 + 3.3e9 * (1 - math.exp(-t / 150.0))
        pts.append("%.2fG;%d;%02d:%02d" % (r / 1e9, 1000 + (k % 3), t // 60, t % 60))
    head = "202;13.12.2026 10:22:33;10G;100k;10G;2;1000;50;1100;1;10:00;00:00;10:00;1"
    return head + ";%d;" % len(pts) + ";".join(pts) + ";"

def step_voltage():
    # Five steps of 60 s from 200 V to 1000 V; two samples overflow (above 1e36).
    pts = []
    for k in range(0, 61):
        t = 5 * k
        u = 200 * (min(k // 12, 4) + 1)
        r = 2.6e9 - 0.25e9 * min(k // 12, 4) + 0.05e9 * math.sin(k / 3.0)
        if k in (30, 31):
            r = 9.9e37
        pts.append("%.4g;%d;%d" % (r, u, t) + SEP)
    head = "6;261213103000;1e11;1e5;5e10;2;1000;0;1100;1;300;0;300;1"
    return head + SEP + "U-STEP" + SEP + "".join(pts)

def pv_line():
    # Mode 4 (I-U curve): Uoc, Isc, Umpp, Impp, Pmpp at stc and measured, the environment and
    # the module, then the point count and six blocks of points.
    f = ("F;66;5;0;41.72;40.5;9.45;9;31;30;8.6;8.2;268;246;1;1;800;25;Mod;250;45;47;30;8;9;37;"
         "0.05;-0.3;-0.4;0.5;1;2;2;100;10;2").split(";")
    u = [0, 5, 10, 20, 30, 34, 37, 39, 40.5]
    i = [9.0, 8.98, 8.95, 8.8, 8.2, 7.0, 4.6, 2.2, 0.0]
    us = [round(x * 1.03, 2) for x in u]
    ist = [round(x * 1.05, 2) for x in i]
    p = [round(a * b, 1) for a, b in zip(u, i)]
    ps = [round(a * b, 1) for a, b in zip(us, ist)]
    f.append(str(len(u)))
    for block in (u, i, us, ist, p, ps):
        f += [("%g" % v) for v in block]
    return ";".join(f) + ";"

lines = [
    "Version: 15", "CodePage: 1252", "", "$StructureItems%",
    "ID: 1", "PID: -1", "BID: -1", "Name: OBJECT1", "Type: 1", "----------1",
    "ID: 2", "PID: 1", "BID: -1", "Name: Insulation", "Type: 24",
    "FP_String: F;202;2;0;4.4G;1000;0.8n;12n;1.5G;1.1G;1000;600;10:22:33;13.12.2026;4.4G;", "GraphString: " + insulation(), "----------2",
    "ID: 3", "PID: 1", "BID: 2", "Name: Step voltage", "Type: 24",
    "FP_String: F;2;3;0;1000;100k;2.1G;2.2G;2.3G;1000;1000;1000;1;", "GraphString: " + step_voltage(), "----------3",
    "ID: 4", "PID: 1", "BID: 3", "Name: PV curve", "Type: 24", "ProtVer: 2",
    "FP_String: " + pv_line(), "----------4",
    "ID: 5", "PID: 1", "BID: 4", "Name: No curve", "Type: 23",
    "FP_String: F;103;1;0;1;0.12;0.13;0.11;1;", "----------5",
]
with open("graphs.TSR", "w", encoding="cp1252", newline="\r\n") as out:
    out.write("\n".join(lines) + "\n")
