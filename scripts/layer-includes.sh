#!/usr/bin/env bash
# Reports how the engine's folders include each other: includes from a folder of a lower layer
# into a higher one, includes from a folder into one listed after it in the same layer (each
# with its file and line), and the groups of folders that reach each other through includes
# (cycles), with the include counts between their folders. The layers and the folders of each
# are read from the xn_layer(...) lines of engine/CMakeLists.txt, lowest first. The fatal stop
# services/ErrorExit.h, which every folder may call, is left out of the count.
# Exit status 1 when there is an include against either order or a cycle, 0 when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=$(grep -E '^xn_layer\(' engine/CMakeLists.txt | sed -E 's/^xn_layer\(([^)]*)\).*/\1/')
if [ -z "$layers" ]; then
  echo "no xn_layer(...) lines in engine/CMakeLists.txt" >&2
  exit 2
fi

# One line per include between two folders: "from_folder to_folder file:line".
includes=$(cd engine && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' \
    --include='*.h' --include='*.cpp' --include='*.inl' . |
  grep -v '"services/ErrorExit\.h"' |
  awk -F: '{
    split($1, path, "/"); from = path[2]
    match($0, /"[a-z]+\//); to = substr($0, RSTART + 1, RLENGTH - 2)
    if (from != to) print from, to, substr($1, 3) ":" $2
  }')

awk -v layers="$layers" '
BEGIN {
  n = split(layers, lines, "\n")
  for (i = 1; i <= n; i++) {
    m = split(lines[i], w, " ")
    for (j = 2; j <= m; j++) { layer[w[j]] = i; layer_name[w[j]] = w[1]; rank[w[j]] = ++ranks }
  }
}
{
  from = $1; to = $2
  if (!(from in layer) || !(to in layer)) { print "folder without a layer: " (from in layer ? to : from); unknown = 1; next }
  edges[from SUBSEP to]++
  node[from]; node[to]
  if (layer[from] < layer[to]) {
    upward[++ups] = sprintf("  %s (%s) -> %s (%s): %s", from, layer_name[from], to, layer_name[to], $3)
  } else if (layer[from] == layer[to] && rank[from] < rank[to]) {
    inner[++inners] = sprintf("  %s -> %s (%s): %s", from, to, layer_name[from], $3)
  }
}
END {
  # Reachability over the folder graph (transitive closure).
  for (e in edges) { split(e, p, SUBSEP); reach[p[1], p[2]] = 1 }
  for (k in node) for (i in node) if ((i, k) in reach) for (j in node) if ((k, j) in reach) reach[i, j] = 1
  printf "includes from a lower layer to a higher one: %d\n", ups
  for (i = 1; i <= ups; i++) print upward[i]
  printf "includes from a folder to one listed after it in its layer: %d\n", inners
  for (i = 1; i <= inners; i++) print inner[i]
  groups = 0
  for (i in node) {
    if (i in grouped || !((i, i) in reach)) continue
    members = ""; count = 0; size = 0
    for (j in node) if ((i, j) in reach && (j, i) in reach) { grouped[j]; members = members " " j; size++ }
    split(members, g, " ")
    list = ""
    for (a = 1; a <= size; a++) for (b = 1; b <= size; b++)
      if ((g[a], g[b]) in edges) { list = list sprintf("  %s->%s:%d", g[a], g[b], edges[g[a], g[b]]); count += edges[g[a], g[b]] }
    text[++groups] = sprintf("  %d folders,%s (%d includes)\n  %s", size, members, count, list)
  }
  printf "folder cycles: %d\n", groups
  for (i = 1; i <= groups; i++) print text[i]
  exit (ups > 0 || inners > 0 || groups > 0 || unknown) ? 1 : 0
}' <<<"$includes"
