#!/usr/bin/env python3
"""How the targets fared over several runs of tools/bench.sh: for every case
with a target, the range of what it is measured by (its median, or its ratio
where the target is one) and in how many runs it was met; then the wide
builds' gains the same way.

usage: runs.py RESULTS_DIR [RESULTS_DIR ...]
Each folder holds a run's native.json and wine.json, as $BENCH_OUT does.
The exit status is 1 when a target was missed, or not measured, in any run.
"""
import os
import sys

import table


def measured(result, kind):
    return {"ms": result["ms"], "ratio": result["ratio"], "size": result["size_ratio"]}[kind]


def value_text(value, kind):
    if kind == "ms":
        return table.time_text(value)
    return "%.2fx" % value


def case_line(name, runs, which, target):
    kind = target[0]
    results = [r[which].get(name) for r in runs]
    values = [measured(r, kind) for r in results if r is not None]
    values = [v for v in values if v is not None]
    where = "natively" if which == "native" else "under Wine"
    if not values:
        # A case with a target that no run measured is no target met.
        return "%s not measured (0 of %d met)" % (where, len(runs)), len(runs)
    met = sum(table.verdict(r, target).startswith("met") for r in results if r is not None)
    text = "%s %s to %s (%d of %d met)" % (where, value_text(min(values), kind),
                                          value_text(max(values), kind), met, len(runs))
    return text, len(runs) - met


def main():
    runs = [{"native": table.medians(os.path.join(d, "native.json")),
             "wine": table.medians(os.path.join(d, "wine.json"))} for d in sys.argv[1:]]
    if not runs:
        print(__doc__.strip())
        return 2
    missed = 0
    for name, _, native_target, wine_target in table.CASES:
        parts = []
        for which, target in (("native", native_target), ("wine", wine_target)):
            if target is None:
                continue
            text, misses = case_line(name, runs, which, target)
            if text is not None:
                parts.append(text)
                missed += misses
        if parts:
            print("- `%s`: %s." % (name, "; ".join(parts)))
    lines = []
    for loop, _ in table.PATHS:
        for which, where in (("native", "natively"), ("wine", "under Wine")):
            gains = []
            for r in runs:
                plain = r[which].get("BM_Plain" + loop)
                wide = r[which].get("BM_Wide" + loop)
                if plain is not None and wide is not None and wide["ms"] > 0:
                    gains.append(plain["ms"] / wide["ms"])
            if not gains:
                continue
            met = sum(g >= table.WIDE_TARGET for g in gains)
            missed += len(runs) - met
            lines.append("- %s %s: %.2fx to %.2fx (%d of %d met)" %
                         (loop, where, min(gains), max(gains), met, len(runs)))
    if lines:
        print()
        print("\n".join(lines))
    print()
    print("Every target met in every run." if missed == 0 else
          "%d misses of a target over the runs." % missed)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
