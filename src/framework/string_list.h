// CStringList: an ordered list of CString, walked from either end through POSITION cursors.
//
// Conventions: owns its strings; POSITION values stay valid while entries are only appended (the list is a
// std::deque of stable blocks, which is what the engine's long path lists need). One thread at a time.
#pragma once

#include "framework/cstring.h"

#include <deque>

struct __POSITION;
using POSITION = __POSITION*;

class CStringList {
public:
    explicit CStringList(int blockSize = 10) { (void)blockSize; }

    void AddTail(const CString& text) { m_items.push_back(text); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void RemoveAll() { m_items.clear(); }

    POSITION GetHeadPosition() const { return m_items.empty() ? nullptr : ToPosition(0); }
    POSITION GetTailPosition() const { return m_items.empty() ? nullptr : ToPosition(m_items.size() - 1); }
    // Return the entry at pos and move pos on (to nullptr after the last).
    const CString& GetNext(POSITION& pos) const;
    const CString& GetPrev(POSITION& pos) const;

private:
    static POSITION ToPosition(size_t index) { return reinterpret_cast<POSITION>(index + 1); }
    static size_t ToIndex(POSITION pos) { return reinterpret_cast<size_t>(pos) - 1; }
    std::deque<CString> m_items;
};
