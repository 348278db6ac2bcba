#!/usr/bin/env python3
"""Markdown tables of quillox-bench medians and ratios from its JSON output:
every case against its baseline (a window case under Wine against its floor),
the loops built twice on each of their builds, and the costs per MiB.

usage: table.py NATIVE.json [WINE.json]
A run that is missing or failed shows as a dash.
"""
import json
import sys

CASES = [
    # name, what it measures, native target, Wine target
    ("BM_Open", "OpenRom: tables, palettes, frame 0", ("ratio", 3.0), ("ms", 20.0)),
    ("BM_SelectFrame", "InitArt + ArtToBuf at magnification 3", ("ms", 1.0), ("ms", 5.0)),
    ("BM_PaintPixels", "CopyGridBuf (copy and grid in one pass) + MagBuf", ("ratio", 4.0), ("ratio", 4.0)),
    ("BM_WmPaint", "one WM_PAINT of the main window", None, ("ms", 4.0)),
    ("BM_WmPaintWithControls", "the same with all controls repainted", None, ("ratio", 1.15)),
    ("BM_RepaintLists", "its 2 list boxes, each repainted alone", None, None),
    ("BM_RepaintButtons", "its 13 push buttons, each repainted alone", None, None),
    ("BM_RepaintGroupBoxes", "its 4 group boxes, each repainted alone", None, None),
    ("BM_RepaintColorBoxes", "its 17 colour boxes, each repainted alone", None, None),
    ("BM_RepaintImageFrames", "the canvas's and the preview's frames, each repainted alone", None, None),
    ("BM_Stroke100", "100 mouse moves, each repainted", None, ("ratio", 1.3)),
    ("BM_LineDrag100", "the same 100 moves dragging a line, and the release", None, ("ratio", 1.3)),
    ("BM_BoxDrag100", "the same 100 moves dragging a box, and the release", None, ("ratio", 1.3)),
    ("BM_ZoomRepaint", "a zoom step through its button, repainted", None, ("ratio", 1.3)),
    ("BM_ShiftRepaint", "a shift by one art pixel through its menu, repainted", None, ("ratio", 1.3)),
    ("BM_WheelRepaint", "a notch of the wheel over the canvas, repainted", None, ("ratio", 1.3)),
    ("BM_UndoRepaint", "an undo or redo of a shift through its menu, repainted", None, ("ratio", 1.3)),
    ("BM_ColorBoxRepaint", "a colour box picked, the current colour repainted", None, None),
    ("BM_Zoom", "one zoom step: capture, clear, render", ("ms", 1.0), ("ms", 5.0)),
    ("BM_Shift", "ShiftBuf on fbuf by one art pixel", ("ms", 1.0), ("ms", 5.0)),
    ("BM_ShiftStep", "the same as one undo step: BeginStep, ShiftBuf, EndShiftStep", ("ms", 1.0), ("ms", 5.0)),
    ("BM_Undo", "one undo or redo of a step over all of fbuf", ("ms", 1.0), ("ms", 5.0)),
    ("BM_SaveAtEnd", "capture, WriteArt at the end, WritePointer", ("ms", 1.0), ("ms", 5.0)),
    ("BM_ExitCheck", "CheckRomSum: checksum and header reads", ("ratio", 2.0), ("ratio", 2.0)),
    ("BM_FileCheck", "RomFileChange: the whole file read and summed", ("ratio", 4.0), ("ms", 5.0)),
    ("BM_RangeCheck", "BuildRomMap (on open and after a save) + CheckPlacement", ("ratio", 10.0), ("ms", 20.0)),
    ("BM_PngExport", "BufToPng of fbuf: the frame at 1:1, 4-bit indexed", ("ms", 2.0), ("ms", 10.0)),
    ("BM_PngImport", "PngToBuf of that PNG, each pixel its own slot", ("ms", 1.0), ("ms", 5.0)),
    ("BM_BitmapImport", "BitmapToBuf, 100 x 100, palette flag", None, None),
    ("BM_TileExport", "BufToUArt of the preview", None, None),
    ("BM_ScImport", "ROMArtViaSCToBuf, 100 tiles", None, None),
    ("BM_CliExportAll", "quillox-art export: every frame as PNG, manifest.json", ("ratio", 3.0), ("ratio", 6.0)),
    ("BM_Verify", "quillox-art verify: tables, frames, overlaps", None, None),
    ("BM_PatchBps", "quillox-art patch .bps: ten frames changed", ("ms", 1000.0), None),
    ("BM_PatchBpsMoved", "MakeBps: bytes inserted, deleted and moved", ("size", 1.0), ("size", 1.0)),
    ("BM_ApplyBps", "ApplyBps of the ten frames' patch", ("ratio", 1.1), ("ratio", 1.1)),
    ("BM_ApplyBpsMoved", "ApplyBps of the patch of bytes moved", ("ratio", 1.1), ("ratio", 1.1)),
]

UNIT_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def medians(path):
    if path is None:
        return {}
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError):
        return {}
    out = {}
    for row in data.get("benchmarks", []):
        if row.get("aggregate_name") != "median":
            continue
        name = row["run_name"].split("/")[0]
        out[name] = {
            "ms": row["real_time"] * UNIT_TO_MS[row["time_unit"]],
            "ratio": row.get("ratio"),
            "size_ratio": row.get("size_ratio"),
            "baseline_ms": row.get("baseline_us", 0) / 1000.0,
            "label": row.get("label", ""),
            "per_mib_us": row.get("per_mib_us"),
        }
    return out


def time_text(ms):
    return "%.3f ms" % ms if ms < 10 else "%.1f ms" % ms


def verdict(result, target):
    if target is None or result is None:
        return ""
    kind, limit = target
    value = {"ms": result["ms"], "ratio": result["ratio"], "size": result["size_ratio"]}[kind]
    if value is None:
        return ""
    ok = value < limit if kind == "ms" else value <= limit
    bound = {"ms": "< %g ms" % limit, "ratio": "<= %gx" % limit,
             "size": "patch <= 1.1x new bytes + 1 KiB"}[kind]
    return ("met, " if ok else "MISSED, ") + bound


def cells(result, target):
    if result is None:
        return ["-", "-", "-"]
    ratio = "%.2f" % result["ratio"] if result["ratio"] is not None else "-"
    return [time_text(result["ms"]), ratio, verdict(result, target)]


def floor_rows(wine):
    print("| floor | of the case | Wine median |")
    print("|---|---|---|")
    for name, _, _, _ in CASES:
        floor = wine.get("BM_Floor" + name[3:])
        if floor is not None:
            print("| BM_Floor%s | %s | %s |" % (name[3:], name, time_text(floor["ms"])))


# The loops built twice: each timed on its plain and on its wide build.
PATHS = [
    ("CopyGrid", "the canvas's copy with the grid (CopyGridBuf)"),
    ("Copy", "the canvas's copy without it (CopyBufAt)"),
]
WIDE_TARGET = 1.2


def speedup_cells(results, loop):
    plain = results.get("BM_Plain" + loop)
    wide = results.get("BM_Wide" + loop)
    if plain is None or wide is None or wide["ms"] <= 0:
        return ["-", "-", "-"]
    gain = plain["ms"] / wide["ms"]
    verdict = ("met, " if gain >= WIDE_TARGET else "MISSED, ") + ">= %gx" % WIDE_TARGET
    return ["%.2f us" % (plain["ms"] * 1e3), "%.2f us" % (wide["ms"] * 1e3),
            "%.2fx, %s" % (gain, verdict)]


def path_rows(native, wine):
    print("| loop | native plain | native wide | native gain | Wine plain | Wine wide | Wine gain |")
    print("|---|---|---|---|---|---|---|")
    for loop, what in PATHS:
        row = [what] + speedup_cells(native, loop) + speedup_cells(wine, loop)
        print("| " + " | ".join(row) + " |")


SIZED = [
    ("Open", "OpenRom"),
    ("RangeCheck", "BuildRomMap + CheckPlacement"),
    ("Verify", "quillox-art verify"),
    ("ExitCheck", "CheckRomSum"),
    ("CliExportAll", "quillox-art export"),
]
SIZES = [4, 8, 16, 32]


def per_mib_cells(results, op):
    cells = []
    for mib in SIZES:
        r = results.get("BM_%s%dMiB" % (op, mib))
        if r is None or r.get("per_mib_us") is None:
            cells.append("-")
            continue
        us = r["per_mib_us"]
        cells.append(("%.1f us" % us if us < 1000 else "%.2f ms" % (us / 1000)) +
                     (" (%.2fx)" % r["ratio"] if r["ratio"] is not None else ""))
    return cells


def sized_rows(native, wine):
    head = " | ".join("%d MiB" % m for m in SIZES)
    print("| case | run | " + head + " |")
    print("|---|---|" + "---|" * len(SIZES))
    for op, what in SIZED:
        for run, results in (("native", native), ("Wine", wine)):
            if not any(("BM_%s%dMiB" % (op, m)) in results for m in SIZES):
                continue
            print("| BM_%s<N>MiB: %s | %s | " % (op, what, run) +
                  " | ".join(per_mib_cells(results, op)) + " |")


def main():
    native = medians(sys.argv[1] if len(sys.argv) > 1 else None)
    wine = medians(sys.argv[2] if len(sys.argv) > 2 else None)
    print("| case | measures | native median | native ratio | native target "
          "| Wine median | Wine ratio | Wine target | baseline |")
    print("|---|---|---|---|---|---|---|---|---|")
    for name, what, native_target, wine_target in CASES:
        n = native.get(name)
        w = wine.get(name)
        if n is None and w is None:
            continue
        label = (n or w)["label"]
        row = [name, what] + cells(n, native_target) + cells(w, wine_target) + [label]
        print("| " + " | ".join(row) + " |")
    if wine:
        print()
        floor_rows(wine)
    print()
    path_rows(native, wine)
    print()
    print("Cost per MiB of the image (its ratio to one fread of the image):")
    print()
    sized_rows(native, wine)


if __name__ == "__main__":
    main()
