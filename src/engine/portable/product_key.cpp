/*
 * Composes the path of a product's uninstall key from the fixed root.
 */
#include "engine/portable/product_key.h"

#include "platform/portable/path_text.h"

namespace derovavuruv {

std::wstring UninstallKeyPath(const std::wstring& productKey)
{
    return JoinPath(kUninstallKeyRoot, productKey);
}

}  // namespace derovavuruv
