#!/bin/bash
# Fails when a source file includes a header of a layer above its own. The layers, lowest first,
# and what each may include besides itself:
#   model:    -
#   storage:  model
#   platform: model
#   controls: model platform
#   pages:    model platform controls (the main window shows the week; where it is stored is not its business)
#   week:     model platform (the Week window, beside the main window: neither sees the other)
#   app:      everything but week (the program loads the Week window's module; it never links it)
set -u
src=${1:?usage: check-layers.sh SRC_DIR}
declare -A allowed=(
  [model]="model"
  [storage]="model storage"
  [platform]="model platform"
  [controls]="model platform controls"
  [pages]="model platform controls pages"
  [week]="model platform week"
  [app]="model storage platform controls pages app"
)
status=0
for layer in "${!allowed[@]}"; do
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$line")
    case " ${allowed[$layer]} " in
      *" $target "*) ;;
      *) echo "$file includes $target/, above $layer/: ${line#*:}"; status=1 ;;
    esac
  done < <(grep -rHE '^#include "[a-z]+/' "$src/$layer" --include='*.h' --include='*.cpp')
done
[ "$status" -eq 0 ] && echo "every include stays in its layer or below"
exit "$status"
