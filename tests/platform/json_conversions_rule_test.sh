#!/usr/bin/env bash
# jsoncpp's conversions (asInt, asString, as<T>, ...) throw on stored values of the wrong type or
# range, which ends the program. Only the checked accessors may call them; every other file reads
# stored scalars through platform/json_scalar_access.h. Fails listing each call found elsewhere.
# Usage: json_conversions_rule_test.sh SOURCE_ROOT
set -uo pipefail
root=$1
allowed=src/platform/json_scalar_access.cpp
pattern='\bas(Int|UInt|Int64|UInt64|LargestInt|LargestUInt|String|CString|Bool|Double|Float)[[:space:]]*\(|(\.|->)[[:space:]]*as[[:space:]]*<'

cd "$root" || exit 2
found=$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" src tools sim | grep -v "^$allowed:")
if [[ -n $found ]]; then
  echo "FAIL: jsoncpp conversions outside $allowed (use its checked readers):"
  echo "$found"
  exit 1
fi
# The rule must see the calls it is about, or it checks nothing.
if ! grep -qE "$pattern" "$allowed"; then
  echo "FAIL: no conversion found in $allowed; the pattern no longer matches jsoncpp's calls"
  exit 1
fi
echo "ok: jsoncpp conversions only in $allowed"
