#!/bin/bash
# The Week window's module and the program share one copy of everything. The module defines no
# function or data that the program defines too: a model or platform class linked into both would
# have its statics and meta-objects twice. And every symbol the module needs is the program's or
# a library's the two load, or it would not load at all.
#   check-module.sh PROGRAM MODULE
set -u
program=${1:?usage: check-module.sh PROGRAM MODULE}
module=${2:?usage: check-module.sh PROGRAM MODULE}
# Defined symbols without their version; with "strong", only functions and data of one's own, not
# the copies of inline code and templates that every object may carry.
defined() {
  nm -D --defined-only "$1" | awk -v kind="${2:-}" 'kind != "strong" || $2 ~ /^[TDBR]$/ {print $3}' |
    sed 's/@.*//' | grep -vxE '_edata|_end|__bss_start|_init|_fini' | sort -u
}
status=0
twice=$(comm -12 <(defined "$module" strong) <(defined "$program"))
if [ -n "$twice" ]; then
  echo "defined in both the program and the module:"; c++filt <<<"$twice" | sed 's/^/  /'
  status=1
fi
given=$( { defined "$program"
           ldd "$module" "$program" | awk '$2 == "=>" && $3 ~ /^\// {print $3}' | sort -u |
             while read -r library; do defined "$library"; done; } | sort -u)
missing=$(comm -23 <(nm -D --undefined-only "$module" | awk '$1 == "U" {print $2}' | sed 's/@.*//' | sort -u) <(echo "$given"))
if [ -n "$missing" ]; then
  echo "the module needs what neither the program nor its libraries define:"; c++filt <<<"$missing" | sed 's/^/  /'
  status=1
fi
[ "$status" -eq 0 ] && echo "the module takes the program's own, and finds all it needs"
exit "$status"
