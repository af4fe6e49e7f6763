// The switches for unattended use, as deployment tools pass them to the registered uninstaller, free of
// Windows so that the host tests see them. Each is a separate argument, matched without regard to case:
//   /S          silent: no window and no message at any point; the first process waits for the outcome
//   /WAIT       the window as usual; the first process waits for the outcome
//   /LOG=<path> a UTF-8 log of the run (the path may be quoted)
// Without them the uninstaller behaves as it always has. The run switch is an argument of its own too, but
// matched exactly (command_line.h).
#pragma once

#include <string>
#include <vector>

namespace derovavuruv {

struct UnattendedOptions {
    bool silent = false;
    bool wait = false;
    std::wstring logPath;  // empty: no log

    // The first process stays until the outcome is known and ends with its exit code.
    bool FirstProcessWaits() const { return silent || wait; }
};

// The arguments of a command line as the system splits them (quotes group, backslashes escape only quotes);
// the first is the program.
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);

UnattendedOptions ParseUnattendedOptions(const std::wstring& commandLine);

// One argument quoted so that SplitCommandLine gives it back unchanged.
std::wstring QuoteArgument(const std::wstring& argument);

// What the first process adds after the run switch for the copy: " /S", " /WAIT" and a quoted "/LOG=<path>"
// (with the path the caller made absolute); empty without switches, so that an interactive copy's command line
// stays exactly as it always was.
std::wstring UnattendedSwitches(const UnattendedOptions& options);

}  // namespace derovavuruv
