#!/usr/bin/env bash
# Checks that every library links one way only: a file may include its own folder and the folders
# listed before it in LV_FOLDERS of the top CMakeLists.txt (lowest first), never one listed after it.
# A path belongs to the longest listed folder it starts with (core/topbar/TopPanel.h is core/topbar's,
# core/data/UserData.h is core's). Includes that name no listed folder (system headers, the file's own
# neighbours) are not checked.
#   scripts/check-layers.sh [ROOT]    (ROOT defaults to the repository)
# Prints file:line, the include and both folders for each include of a higher folder; fails if any.
set -euo pipefail

root="${1:-$(dirname "$0")/..}"
cd "$root"

# The folder list, as CMake reads it: the words between "set(LV_FOLDERS" and ")", comments left out.
order=$(awk '
    /^[[:space:]]*set\(LV_FOLDERS([[:space:]]|$)/ { inside = 1; sub(/^[[:space:]]*set\(LV_FOLDERS/, "") }
    inside {
        sub(/#.*/, "")
        done = sub(/\).*/, "")
        for (i = 1; i <= NF; i++) print $i
        if (done) exit
    }' CMakeLists.txt)
if [ -z "$order" ]; then
    echo "check-layers: no LV_FOLDERS list in $(pwd)/CMakeLists.txt" >&2
    exit 2
fi

# The sources of the listed folders' top-level directories.
mapfile -t tops < <(printf '%s\n' $order | cut -d/ -f1 | sort -u)
present=()
for top in "${tops[@]}"; do
    [ -d "$top" ] && present+=("$top")
done
[ ${#present[@]} -gt 0 ] || { echo "check-layers: none of the listed folders exists" >&2; exit 2; }

find "${present[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.tcc' \) -print0 |
    sort -z |
    xargs -0 awk -v order="$order" '
        BEGIN {
            n = split(order, folders, "\n")
            for (i = 1; i <= n; i++) rank[folders[i]] = i
            bad = 0
        }
        # The longest listed folder that the path lies in, or "" when none.
        function folderOf(path,    best, f) {
            best = ""
            for (f in rank) {
                if ((path == f || index(path, f "/") == 1) && length(f) > length(best)) best = f
            }
            return best
        }
        FNR == 1 { own = folderOf(FILENAME) }
        own != "" && /^[[:space:]]*#[[:space:]]*include[[:space:]]*"/ {
            included = $0
            sub(/^[^"]*"/, "", included)
            sub(/".*/, "", included)
            theirs = folderOf(included)
            if (theirs != "" && rank[theirs] > rank[own]) {
                printf "%s:%d: includes \"%s\": %s may not include %s (listed after it in LV_FOLDERS)\n",
                       FILENAME, FNR, included, own, theirs
                bad = 1
            }
        }
        END { exit bad }
    ' || { echo "check-layers: includes against the library order found" >&2; exit 1; }
echo "check-layers: every include follows the library order"
