// HandleOwner: the one owner of a Win32 handle that is closed by a function of its own
// handles, registry keys and search handles are instantiations; GDI objects build on it too (gdi.h).
//
// Conventions: the object owns its handle and closes it exactly once, when it is destroyed, reset or
// closed; it cannot be copied, only moved. Release hands the handle back to the caller, who closes it
// from then on. What counts as "no handle" is the kind's own: NULL and INVALID_HANDLE_VALUE both for a
// kernel handle, INVALID_HANDLE_VALUE for a search. The object itself is not thread-safe; the handle
// may be used from any thread that Win32 allows.
#pragma once

#include <windows.h>

#include <utility>

template <typename Traits> class HandleOwner {
public:
    using Handle = typename Traits::Handle;

    HandleOwner() = default;
    explicit HandleOwner(Handle handle) : m_handle(handle) {}
    ~HandleOwner() { Close(); }
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;
    HandleOwner(HandleOwner&& other) noexcept : m_handle(other.Release()) {}
    HandleOwner& operator=(HandleOwner&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    bool IsValid() const { return Traits::IsValid(m_handle); }
    Handle Get() const { return m_handle; }
    // Closes what the object held and takes handle.
    void Reset(Handle handle)
    {
        Close();
        m_handle = handle;
    }
    Handle Release() { return std::exchange(m_handle, Traits::Empty()); }
    // True when a handle was held and its close function succeeded.
    bool Close()
    {
        const bool closed = IsValid() && Traits::Close(m_handle);
        m_handle = Traits::Empty();
        return closed;
    }
    // For an out-parameter (RegOpenKeyExW and the like): closes what was held, then lets the call fill it.
    Handle* Receive()
    {
        Close();
        return &m_handle;
    }

private:
    Handle m_handle = Traits::Empty();
};

// A kernel handle: a thread, a process, a snapshot, a file, a token.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle && handle != INVALID_HANDLE_VALUE; }
    static bool Close(Handle handle) { return ::CloseHandle(handle) != FALSE; }
};

struct RegKeyTraits {
    using Handle = HKEY;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static bool Close(Handle handle) { return ::RegCloseKey(handle) == ERROR_SUCCESS; }
};

// A search of FindFirstFileW, whose failure is INVALID_HANDLE_VALUE rather than NULL.
struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle Empty() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Handle handle) { return handle != INVALID_HANDLE_VALUE; }
    static bool Close(Handle handle) { return ::FindClose(handle) != FALSE; }
};

// A view of a file mapping, unmapped when its owner lets go.
struct MappedViewTraits {
    using Handle = void*;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle view) { return view != nullptr; }
    static bool Close(Handle view) { return ::UnmapViewOfFile(view) != FALSE; }
};

using ScopedHandle = HandleOwner<KernelHandleTraits>;
using ScopedRegKey = HandleOwner<RegKeyTraits>;
using ScopedFindHandle = HandleOwner<FindHandleTraits>;
using ScopedView = HandleOwner<MappedViewTraits>;
