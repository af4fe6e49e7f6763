/*
 * Walks the list by cursors holding index plus one, so null can mean the end; callers must pass a
 * non-null pos.
 */
#include "framework/string_list.h"

const CString& CStringList::GetNext(POSITION& pos) const
{
    const size_t index = ToIndex(pos);
    pos = index + 1 < m_items.size() ? ToPosition(index + 1) : nullptr;
    return m_items[index];
}

const CString& CStringList::GetPrev(POSITION& pos) const
{
    const size_t index = ToIndex(pos);
    pos = index > 0 ? ToPosition(index - 1) : nullptr;
    return m_items[index];
}
