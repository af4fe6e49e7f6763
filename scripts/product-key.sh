# Sourced by the scripts that seed or inspect a Wine prefix: the product's registry key, read from the
# one place the program itself takes it from (src/engine/portable/product_key.h), so the two never differ.
#   product_key    the product GUID, braces included
#   uninstall_key  the product's key as reg.exe names it: HKLM\<the Uninstall key>\<product_key>
product_key_header="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src/engine/portable/product_key.h"
# The text of the wide string constant NAME, its doubled backslashes made single.
product_key_constant() {
  sed -n "s/.*$1\\[\\] = L\"\\(.*\\)\";.*/\\1/p" "$product_key_header" | sed 's/\\\\/\\/g'
}
product_key=$(product_key_constant kProductKey)
uninstall_root=$(product_key_constant kUninstallKeyRoot)
if [ -z "$product_key" ] || [ -z "$uninstall_root" ]; then
  echo "product-key.sh: the key's constants are missing from $product_key_header" >&2
  return 1 2>/dev/null || exit 1
fi
uninstall_key="HKLM\\$uninstall_root\\$product_key"
