/*
 * Splits a command line into arguments, reads the unattended switches from them, and writes those
 * switches back as text for another command line. Parsing rests on SplitCommandLine and writing on
 * QuoteArgument, whose escapes are the ones the splitter undoes, so a log path with blanks in it
 * comes through whole. The functions work on strings alone and keep no state between calls.
 */
#include "app/portable/unattended_options.h"

namespace derovavuruv {
namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

wchar_t AsciiUpper(wchar_t c)
{
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (AsciiUpper(text[i]) != AsciiUpper(prefix[i]))
            return false;
    return true;
}

bool EqualsIgnoringCase(const std::wstring& text, const std::wstring& other)
{
    return text.size() == other.size() && StartsWithIgnoringCase(text, other);
}

}  // namespace

std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine)
{
    std::vector<std::wstring> arguments;
    size_t at = 0;
    // The program's own path knows no escapes: it ends at the closing quote or the first blank.
    std::wstring program;
    if (at < commandLine.size() && commandLine[at] == L'"') {
        ++at;
        while (at < commandLine.size() && commandLine[at] != L'"')
            program += commandLine[at++];
        if (at < commandLine.size())
            ++at;
    } else {
        while (at < commandLine.size() && !IsBlank(commandLine[at]))
            program += commandLine[at++];
    }
    arguments.push_back(program);

    while (true) {
        while (at < commandLine.size() && IsBlank(commandLine[at]))
            ++at;
        if (at >= commandLine.size())
            break;
        std::wstring argument;
        bool quoted = false;
        // A blank ends the argument only outside quotes; without a closing quote the argument runs
        // to the end of the line.
        while (at < commandLine.size() && (quoted || !IsBlank(commandLine[at]))) {
            size_t backslashes = 0;
            // Backslashes are counted before any is written, because their meaning depends on what
            // follows: three and a quote give one backslash and a literal quote, while three
            // before a letter stay three.
            while (at < commandLine.size() && commandLine[at] == L'\\') {
                ++backslashes;
                ++at;
            }
            if (at < commandLine.size() && commandLine[at] == L'"') {
                // 2n backslashes and a quote: n backslashes, and the quote opens or closes; 2n + 1: a literal quote.
                argument.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    argument += L'"';
                } else if (quoted && at + 1 < commandLine.size() && commandLine[at + 1] == L'"') {
                    argument += L'"';  // "" inside quotes stands for one quote
                    // Steps over the first quote of the pair; the common step below takes the
                    // second, and quoted stays true.
                    ++at;
                } else {
                    quoted = !quoted;
                }
                ++at;
            } else {
                argument.append(backslashes, L'\\');
                // The backslashes may have led up to the end or to a blank that closes the
                // argument, so both are tested again before a character is taken.
                if (at < commandLine.size() && (quoted || !IsBlank(commandLine[at])))
                    argument += commandLine[at++];
            }
        }
        arguments.push_back(argument);
    }
    return arguments;
}

UnattendedOptions ParseUnattendedOptions(const std::wstring& commandLine)
{
    UnattendedOptions options;
    const std::vector<std::wstring> arguments = SplitCommandLine(commandLine);
    // Unknown arguments are passed over; of several "/LOG=" the last one with a path counts, and a
    // bare "/LOG=" changes nothing.
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (EqualsIgnoringCase(argument, L"/S"))
            options.silent = true;
        else if (EqualsIgnoringCase(argument, L"/WAIT"))
            options.wait = true;
        else if (StartsWithIgnoringCase(argument, L"/LOG=") && argument.size() > 5)
            options.logPath = argument.substr(5);
    }
    return options;
}

std::wstring QuoteArgument(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    // Backslashes are held back here until the next character shows how many to write: one before
    // a quote becomes three, one before a letter stays one.
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Backslashes before the closing quote are doubled so that it stays a closing quote.
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring UnattendedSwitches(const UnattendedOptions& options)
{
    std::wstring switches;
    if (options.silent)
        switches += L" /S";
    if (options.wait)
        switches += L" /WAIT";
    if (!options.logPath.empty())
        switches += L" " + QuoteArgument(L"/LOG=" + options.logPath);
    return switches;
}

}  // namespace derovavuruv
