#!/usr/bin/env python3
"""Counts the wineserver requests of each removal in a server trace (WINEDEBUG=+server), read from standard
input as the server writes it, and prints them per file: the total and the requests by name.

The bench (uninstall_bench --calls) marks where each removal begins and ends with a named event
"bench-requests|begin|<files>|<pid>|<label>" / "...|end|...". Between the marks the requests of the named
process count, and those of every process started meanwhile by the bench or by a process that counts. A trace
line begins with the requesting thread's id; a thread's process comes from the replies that create threads
(init_first_thread names both, new_thread in the same process the new thread). Lines that are no trace lines
(winebench's own messages) go through to standard error.

Usage: bench/count_requests.py [--top N] < trace
"""
import re
import sys
from collections import Counter

REQUEST = re.compile(r"^([0-9a-f]{4,8}): ([a-z_0-9]+)\( ")
REPLY = re.compile(r"^([0-9a-f]{4,8}): ([a-z_0-9]+)\(\) = (\w+)(.*)")
TRACE_LINE = re.compile(r"^[0-9a-f]{4,8}: ")
MARK = re.compile(r'name=L"[^"]*bench-requests\|(begin|end)\|(\d+)\|([0-9a-f]+)\|([^"]*)"')
FIELD = re.compile(r"\b(pid|tid)=([0-9a-f]+)")


class Span:
    def __init__(self, label, files):
        self.label, self.files = label, files
        self.requests = Counter()
        self.by_thread = {}  # thread id -> Counter of its requests
        self.complete = False


def read(lines):
    process_of = {}  # thread id -> process id
    pending_thread = {}  # thread id -> the new_thread request's process handle, until its reply
    counted, starters, span = set(), set(), None
    spans = []
    for line in lines:
        if not TRACE_LINE.match(line):
            sys.stderr.write(line)
            continue
        request = REQUEST.match(line)
        if request:
            thread, name = request.groups()
            if name == "new_thread":
                pending_thread[thread] = "process=ffffffff" in line
            elif name == "create_event":
                mark = MARK.search(line)
                if mark:
                    kind, files, pid, label = mark.groups()
                    if kind == "begin":
                        span = Span(label, int(files))
                        spans.append(span)
                        counted = {pid.zfill(4)} if int(pid, 16) else set()
                        starters = {process_of.get(thread)} | counted
                    elif span and span.label == label:
                        span.complete, span, counted = True, None, set()
                    continue
            if span and process_of.get(thread) in counted:
                span.requests[name] += 1
                span.by_thread.setdefault(thread, Counter())[name] += 1
            continue
        reply = REPLY.match(line)
        if not reply:
            continue
        thread, name, status, rest = reply.groups()
        if status != "0":
            continue
        fields = dict(FIELD.findall(rest))
        if name == "init_first_thread" and "pid" in fields:
            process_of[thread] = fields["pid"]
        elif name == "new_thread" and "tid" in fields and pending_thread.pop(thread, False):
            process_of[fields["tid"]] = process_of.get(thread)
        elif name == "new_process" and "pid" in fields and span:
            if process_of.get(thread) in starters or process_of.get(thread) in counted:
                counted.add(fields["pid"])
    return spans


def main():
    top = 8
    if len(sys.argv) == 3 and sys.argv[1] == "--top":
        top = int(sys.argv[2])
    spans = read(sys.stdin)
    if not spans:
        print("requests: no marked removal in the trace")
        return 1
    files = spans[0].files
    print(f"requests to the wineserver per file, one traced round of each removal of {files} files (counts, not\n"
          f"times: they do not move with the load); the requests of the remover's processes from the click or\n"
          f"start until the end, divided by the files of the tree:")
    names = []
    for span in spans:
        for name, _ in span.requests.most_common(top):
            if name not in names:
                names.append(name)
    names.sort(key=lambda name: -max(span.requests[name] / span.files for span in spans))
    width = max(12, *(len(span.label) + 2 for span in spans))
    print(f"  {'request':<28}" + "".join(f"{span.label:>{width}}" for span in spans))
    print(f"  {'all':<28}" + "".join(f"{sum(span.requests.values()) / span.files:>{width}.2f}" for span in spans))
    for name in names:
        print(f"  {name:<28}" + "".join(f"{span.requests[name] / span.files:>{width}.2f}" for span in spans))
    print(f"  {'all others':<28}" + "".join(
        f"{sum(n for name, n in span.requests.items() if name not in names) / span.files:>{width}.2f}" for span in spans))
    totals = {span.label: sum(span.requests.values()) / span.files for span in spans}
    for label, reference in (("product", "peer /S"), ("product /S", "peer /S"), ("product", "bare loop")):
        if totals.get(label) and totals.get(reference):
            print(f"  {label + '/' + reference:<28}{totals[label] / totals[reference]:>{width}.2f}")
    print("  by thread (a thread that reads messages is marked; a window's follow the removal's duration):")
    for span in spans:
        threads = sorted(span.by_thread.values(), key=lambda requests: -sum(requests.values()))
        shares = [f"{sum(requests.values()) / span.files:.2f}" + (" (messages)" if requests["get_message"] else "")
                  for requests in threads if sum(requests.values()) / span.files >= 0.005]
        print(f"    {span.label:<26}" + ", ".join(shares))
    incomplete = [span.label for span in spans if not span.complete]
    if incomplete:
        print("  no end mark (the figure is partial): " + ", ".join(incomplete))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
