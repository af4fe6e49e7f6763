// Owners of the Windows handles the engine opens, so that every return path closes them. Non-copyable: each
// handle is closed exactly once, by the one object that opened it.
#pragma once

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

// A kernel handle: the process snapshot, a process, a file. NULL and INVALID_HANDLE_VALUE both mean none,
// since the calls that fill it disagree on which one signals failure.
class KernelHandle {
public:
    explicit KernelHandle(HANDLE handle = nullptr) : m_handle(handle) {}
    ~KernelHandle() { Close(); }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;

    bool IsValid() const { return m_handle && m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    void Reset(HANDLE handle)
    {
        Close();
        m_handle = handle;
    }
    void Close()
    {
        if (IsValid())
            ::CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle;
};

}  // namespace engine_detail
