#include "bench_trace.h"

#include "platform/scoped_handle.h"

#include <cstdio>
#include <utility>

namespace bench {

TraceSpan::TraceSpan(std::string label, int files) : m_label(std::move(label)), m_files(files)
{}

void TraceSpan::Begin(DWORD process) const
{
    char text[64];
    std::snprintf(text, sizeof(text), "begin|%d|%lx|", m_files, static_cast<unsigned long>(process));
    Mark(text + m_label);
}

void TraceSpan::End() const
{
    Mark("end|0|0|" + m_label);
}

void TraceSpan::Mark(const std::string& text) const
{
    if (m_label.empty())
        return;
    // The trace shows the name as the server received it; the labels are plain ASCII.
    const std::wstring name = L"bench-requests|" + std::wstring(text.begin(), text.end());
    ScopedHandle mark(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
}

}  // namespace bench
