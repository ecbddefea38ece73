#!/usr/bin/env bash
# Checks the shape of src/ that no compiler sees: the portable core (src/core) includes no
# <windows.h> and nothing from outside itself, and the layers only look down (resources, ui,
# settings, engine, dialogs, app: each may include only those before it, in the core too).
# Prints each fault and exits non-zero when there is one.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT/src"
faults=0
fault() { echo "$1"; faults=$((faults + 1)); }

while IFS= read -r hit; do
    fault "the portable core includes <windows.h>: $hit"
done < <(grep -rniE '^\s*#\s*include\s*<windows\.h>' core)

order=(resources ui settings engine dialogs app)
rank() {  # the layer's place in the order, or nothing for a folder outside the layers
    local i
    for i in "${!order[@]}"; do [[ ${order[$i]} == "$1" ]] && echo "$i"; done
}
while IFS= read -r file; do
    dir=$(dirname "$file")
    layer=${dir#core/}
    layer=${layer%%/*}
    own=$(rank "$layer")
    [[ -n $own ]] || continue
    while IFS=: read -r line target; do
        resolved=$(realpath -m --relative-to=. "$dir/$target")
        if [[ $file == core/* && $resolved != core/* ]]; then
            fault "$file:$line: the portable core includes $resolved from outside itself"
            continue
        fi
        top=${resolved#core/}
        top=${top%%/*}
        used=$(rank "$top")
        if [[ -n $used && $used -gt $own ]]; then
            fault "$file:$line: $layer includes $resolved, a layer above it"
        fi
    done < <(grep -nE '^\s*#\s*include\s*"[^"]+"' "$file" | sed -E 's/^([0-9]+):\s*#\s*include\s*"([^"]+)".*/\1:\2/')
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||')

if ((faults)); then
    echo "$faults faults in the shape of src/"
    exit 1
fi
echo "src/: the portable core stands alone and every include looks down"
