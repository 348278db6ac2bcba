#!/usr/bin/env bash
# The layer check over small trees: each case plants one file and says
# whether the check must pass or fail on it.
set -uo pipefail

check=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# expect FILE LINE pass|fail: a tree of rom/a.h, gfx/b.h and FILE holding LINE.
expect() {
    local file=$1 line=$2 want=$3 tree got
    tree=$(mktemp -d "$work/tree.XXXXXX")
    mkdir -p "$tree/rom" "$tree/gfx" "$(dirname "$tree/$file")"
    printf '#pragma once\n' >"$tree/rom/a.h"
    printf '#pragma once\n#include "rom/a.h"\n' >"$tree/gfx/b.h"
    printf '%s\nint x;\n' "$line" >>"$tree/$file"
    if bash "$check" "$tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
    if [ "$got" != "$want" ]; then
        echo "FAILED: $file with '$line': the check should $want, it did $got"
        failures=$((failures + 1))
    fi
}

expect rom/c.cpp '#include "rom/a.h"' pass
expect gfx/c.cpp '#include "rom/a.h"' pass
expect io/c.cpp '#include "gfx/b.h"' pass
expect ui/c.cpp '#include "io/x.h"' pass
expect ui/c.cpp '#include "res/resource.h"' pass
expect ui/c.cpp '#include <windows.h>' pass
expect app/c.cpp '#include "ui/x.h"' pass
expect cli/c.cpp '#include "edit/x.h"' pass
expect tests/c.cpp '#include "app/main.h"' pass
expect rom/c.cpp '#include <cstdio>' pass
expect rom/c.cpp '#include "gfx/b.h"' fail
expect rom/c.h '#  include "app/main.h"' fail
expect gfx/c.cpp '#include "io/x.h"' fail
expect io/c.h '#include "ui/x.h"' fail
expect io/c.cpp '#include "edit/x.h"' fail
expect edit/c.cpp '#include "cli/x.h"' fail
expect ui/c.cpp '#include "app/main.h"' fail
expect ui/c.cpp '#include "cli/x.h"' fail
expect cli/c.cpp '#include "ui/x.h"' fail
expect cli/c.cpp '#include "res/resource.h"' fail
expect gfx/c.cpp '#include <windows.h>' fail
expect cli/c.cpp '#include <windows.h>' fail

if [ "$failures" -gt 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "every case as expected"
