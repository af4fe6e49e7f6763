// Owners of the Windows handles the engine opens, so that every return path closes them. Non-copyable: each
// handle is closed exactly once, by the one object that opened it.
#pragma once

#include "framework/scoped_handle.h"

#include <windows.h>

namespace engine_detail {

class RegKey {
public:
    RegKey() = default;
    ~RegKey() { Close(); }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // For the out-parameter of RegOpenKeyExW; the key must be closed (empty) at that time.
    HKEY* Receive() { return &m_key; }
    operator HKEY() const { return m_key; }
    void Close()
    {
        if (m_key) {
            ::RegCloseKey(m_key);
            m_key = nullptr;
        }
    }

private:
    HKEY m_key = nullptr;
};

// A kernel handle: the process snapshot, a process, a file.
using KernelHandle = ::ScopedHandle;

}  // namespace engine_detail
