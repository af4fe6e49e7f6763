// The benchmark, run inside one Wine prefix (bench/run): our uninstaller against a real peer, an uninstaller
// built with NSIS (bench/peer_uninstaller.nsi) that removes the same registry key, shortcuts and install
// folder, and against `cmd /c rmdir /s /q` of an identical tree. The programs take turns within each round,
// and each figure is the median of the rounds, so that neither one slow run nor a change in the machine's
// load during the run decides a ratio.
//
//   uninstall_bench [--rounds N] [--silent] [--no-floor]   start-up and removal of 20,000 files
//   uninstall_bench --scale [--rounds N]                    our removal of 20,000 and of 200,000 files
//   --folders N: trees of N instead of 20 folders of 1,000 files (with --scale, N and 10 N), for a quick run
//
// Not a test: the figures depend on the machine. The exit code is 1 when a measurement failed.
#include "bench_clock.h"
#include "bench_install.h"
#include "bench_process.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace bench;

const std::wstring kProduct = L"C:\\bench\\DeRovavuruv.exe";
const std::wstring kPeerSetup = L"C:\\bench\\peer_setup.exe";
// Where the peer's installer writes the peer's Uninstall.exe, which every installation then gets a copy of.
const std::wstring kPeerSetupFolder = L"C:\\BenchPeerSetup";
const std::wstring kPeer = kPeerSetupFolder + L"\\Uninstall.exe";
// One folder for every removal, so that every program removes the same path.
const std::wstring kInstall = L"C:\\BenchInstall";
// Installations that only start: the uninstaller alone, never removed.
const std::wstring kProductStartFolder = L"C:\\BenchStartProduct";
const std::wstring kPeerStartFolder = L"C:\\BenchStartPeer";

// Control IDs of the main dialog: the confirm button and the farewell text.
const int kConfirmButton = 10003;
const int kFarewellText = 10036;

const double kWindowTimeout = 60;
const double kRemovalTimeout = 1800;
const double kCloseTimeout = 30;

std::wstring Quoted(const std::wstring& path)
{
    return L"\"" + path + L"\"";
}

// One run of one program: its seconds (negative when there is no figure), its peak working set when
// measured, and what went wrong.
struct Sample {
    double seconds = -1;
    SIZE_T peakWorkingSet = 0;
    // Of a silent removal: when the started process ended, if that was before the removal's end.
    double startedProcessEnded = -1;
    std::wstring problem;
};

Sample Failed(const std::wstring& problem)
{
    Sample sample;
    sample.problem = problem;
    return sample;
}

// A program under measurement and its figures over the rounds.
struct Contender {
    Contender(std::string label, std::function<Sample()> measure) : label(std::move(label)), measure(std::move(measure)) {}

    std::string label;
    std::function<Sample()> measure;
    std::vector<double> seconds;
    std::vector<SIZE_T> peaks;
    std::vector<double> startedProcessEnds;
    std::vector<std::wstring> problems;

    double Median() const { return bench::Median(seconds); }
};

void RunRounds(std::vector<Contender*> contenders, int rounds)
{
    const size_t count = contenders.size();
    for (int round = 0; round < rounds; ++round) {
        // Each round starts with the next program, so that none always follows the same one.
        for (size_t i = 0; i < count; ++i) {
            Contender& contender = *contenders[(round + i) % count];
            const Sample sample = contender.measure();
            if (sample.seconds >= 0)
                contender.seconds.push_back(sample.seconds);
            if (sample.peakWorkingSet)
                contender.peaks.push_back(sample.peakWorkingSet);
            if (sample.startedProcessEnded >= 0)
                contender.startedProcessEnds.push_back(sample.startedProcessEnded);
            if (!sample.problem.empty()) {
                contender.problems.push_back(sample.problem);
                std::printf("  round %d, %s: %ls\n", round + 1, contender.label.c_str(), sample.problem.c_str());
            }
            std::fflush(stdout);
        }
    }
}

// --- Start-up -------------------------------------------------------------------------------------------

// From starting the program until a window of the expected process is shown; then the window is closed and
// its process waited for.
Sample StartUntilShown(const std::wstring& commandLine, Shower shower)
{
    const std::set<HWND> before = VisibleWindows();
    const double begin = Now();
    ScopedHandle started = StartProgram(commandLine);
    if (!started.IsValid())
        return Failed(L"could not start " + commandLine);
    ShownWindow shown = WaitForNewWindow(before, started.Get(), shower, kWindowTimeout);
    Sample sample;
    if (shown.window)
        sample.seconds = Now() - begin;
    else
        sample.problem = L"no window shown by " + commandLine;
    if (shown.window && !CloseAndWait(shown, kCloseTimeout))
        sample.problem = L"the window's process did not end when closed";
    WaitOrEnd(started.Get(), kCloseTimeout);
    return sample;
}

// --- Removal ----------------------------------------------------------------------------------------------

// Ours, as the user sees it: started from the install folder, from the confirm click until the farewell.
Sample ProductRemoval(int topFolders)
{
    if (!Install(kInstall, topFolders, kProduct)) {
        RemoveInstallation(kInstall);
        return Failed(L"could not make the installation");
    }
    const std::set<HWND> before = VisibleWindows();
    ScopedHandle started = StartProgram(Quoted(kInstall + L"\\Uninstall.exe"));
    ShownWindow shown = WaitForNewWindow(before, started.Get(), Shower::ChildProcess, kWindowTimeout);
    HWND confirm = shown.window ? GetDlgItem(shown.window, kConfirmButton) : nullptr;
    HWND farewell = shown.window ? GetDlgItem(shown.window, kFarewellText) : nullptr;
    Sample sample;
    if (confirm && farewell) {
        const double clicked = Now();
        PostMessageW(confirm, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 24));
        PostMessageW(confirm, WM_LBUTTONUP, 0, MAKELPARAM(80, 24));
        while (!IsWindowVisible(farewell) && Now() - clicked < kRemovalTimeout)
            Sleep(1);
        if (IsWindowVisible(farewell))
            sample.seconds = Now() - clicked;
        else
            sample.problem = L"no farewell";
        // The peak is final here: nothing is left to do but to close the window.
        sample.peakWorkingSet = PeakWorkingSet(shown.process.Get());
    } else {
        sample.problem = L"the relocated copy's window or its controls were not found";
    }
    CloseAndWait(shown, kCloseTimeout);
    WaitOrEnd(started.Get(), kCloseTimeout);
    const Leftovers left = FindLeftovers(kInstall);
    if (sample.problem.empty() && !left.None()) {
        sample.seconds = -1;
        sample.problem = L"left " + left.Describe();
    }
    RemoveInstallation(kInstall);
    return sample;
}

// The peer run in place, silently, timed as a whole process. Running in place it cannot delete its own
// Uninstall.exe, and so neither the folder that holds it.
Sample PeerRemovalInPlace(int topFolders)
{
    if (!Install(kInstall, topFolders, kPeer)) {
        RemoveInstallation(kInstall);
        return Failed(L"could not make the installation");
    }
    Sample sample;
    sample.seconds = TimeToEnd(Quoted(kInstall + L"\\Uninstall.exe") + L" /S _?=" + kInstall, kRemovalTimeout);
    const Leftovers left = FindLeftovers(kInstall);
    if (sample.seconds < 0)
        sample.problem = L"did not end";
    else if (!left.NoneButUninstaller())
        sample = Failed(L"left " + left.Describe());
    RemoveInstallation(kInstall);
    return sample;
}

Sample RmdirRemoval(int topFolders)
{
    if (!MakeTree(kInstall, topFolders)) {
        RemoveInstallation(kInstall);
        return Failed(L"could not make the tree");
    }
    Sample sample;
    sample.seconds = TimeToEnd(L"cmd.exe /c rmdir /s /q " + kInstall, kRemovalTimeout);
    if (GetFileAttributesW(kInstall.c_str()) != INVALID_FILE_ATTRIBUTES)
        sample = Failed(L"the folder is still there");
    RemoveInstallation(kInstall);
    return sample;
}

// Silent removal: from starting `<install>\Uninstall.exe /S` until it has ended, and with it the copy it
// relocated itself to. A caller that waits for the started process sees the removal end only if that
// process waits for its copy; whether it did is kept as the time at which it ended, when that came before
// the copy's end. A silent uninstaller shows no window: one that does has no silent mode.
Sample SilentRemoval(const std::wstring& uninstaller, int topFolders)
{
    if (!Install(kInstall, topFolders, uninstaller)) {
        RemoveInstallation(kInstall);
        return Failed(L"could not make the installation");
    }
    const std::set<HWND> before = VisibleWindows();
    const double begin = Now();
    ScopedHandle started = StartProgram(Quoted(kInstall + L"\\Uninstall.exe") + L" /S");
    if (!started.IsValid()) {
        RemoveInstallation(kInstall);
        return Failed(L"could not start");
    }
    ShownWindow shown;
    QuietWait waited = WaitWithoutWindow(started.Get(), before, kRemovalTimeout, shown);
    const double startedEnded = Now() - begin;
    if (waited == QuietWait::Ended) {
        for (ScopedHandle& copy : ChildProcessesOf(GetProcessId(started.Get()))) {
            waited = WaitWithoutWindow(copy.Get(), before, kRemovalTimeout, shown);
            if (waited != QuietWait::Ended)
                break;
        }
    }
    Sample sample;
    if (waited == QuietWait::Ended) {
        sample.seconds = Now() - begin;
        if (sample.seconds - startedEnded > 0.001)
            sample.startedProcessEnded = startedEnded;
        const Leftovers left = FindLeftovers(kInstall);
        if (!left.None())
            sample = Failed(L"left " + left.Describe());
    } else if (waited == QuietWait::ShowedWindow) {
        sample.problem = L"a window was shown: no silent mode";
        CloseAndWait(shown, kCloseTimeout);
    } else {
        sample.problem = L"did not end";
    }
    WaitOrEnd(started.Get(), kCloseTimeout);
    RemoveInstallation(kInstall);
    return sample;
}

// --- Report ---------------------------------------------------------------------------------------------

void PrintFigure(const Contender& contender)
{
    const double median = contender.Median();
    if (median < 0) {
        std::printf("  %-52s no figure (%zu failed)\n", contender.label.c_str(), contender.problems.size());
        return;
    }
    std::printf("  %-52s %8.3f s", contender.label.c_str(), median);
    if (!contender.peaks.empty()) {
        std::vector<double> peaks(contender.peaks.begin(), contender.peaks.end());
        std::printf("  peak working set %.1f MiB", bench::Median(peaks) / (1024.0 * 1024.0));
    }
    std::printf("   rounds:");
    for (double seconds : contender.seconds)
        std::printf(" %.3f", seconds);
    if (!contender.problems.empty())
        std::printf("  (%zu failed)", contender.problems.size());
    std::printf("\n");
    if (!contender.startedProcessEnds.empty())
        std::printf("  %-52s the started process did not wait for its copy in %zu of %zu rounds: it ended after %.3f s\n", "",
                    contender.startedProcessEnds.size(), contender.seconds.size(),
                    bench::Median(contender.startedProcessEnds));
}

void PrintRatio(const char* label, const Contender& numerator, const Contender& denominator, const char* target)
{
    const double top = numerator.Median(), bottom = denominator.Median();
    if (top < 0 || bottom <= 0) {
        std::printf("  %-52s no figure\n", label);
        return;
    }
    std::printf("  %-52s %8.2f%s%s\n", label, top / bottom, *target ? "   target " : "", target);
}

// --- The runs ---------------------------------------------------------------------------------------------

struct Options {
    bool scale = false;
    bool silent = false;
    bool floor = true;
    int rounds = 0;  // 0: each part's own default
    int topFolders = 20;  // of 1,000 files each
};

bool ParseOptions(int argc, wchar_t** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (option == L"--scale")
            options.scale = true;
        else if (option == L"--silent")
            options.silent = true;
        else if (option == L"--no-floor")
            options.floor = false;
        else if (option == L"--rounds" && i + 1 < argc)
            options.rounds = std::max(1, _wtoi(argv[++i]));
        else if (option == L"--folders" && i + 1 < argc)
            options.topFolders = std::max(1, _wtoi(argv[++i]));
        else
            return false;
    }
    return true;
}

bool AllMeasured(const std::vector<const Contender*>& contenders)
{
    for (const Contender* contender : contenders)
        if (!contender->problems.empty())
            return false;
    return true;
}

bool Compare(const Options& options)
{
    const int topFolders = options.topFolders;
    const int files = topFolders * kFilesPerTopFolder;

    // Start-up: each uninstaller installed alone, started from its folder without a switch.
    CreateDirectoryW(kProductStartFolder.c_str(), nullptr);
    CreateDirectoryW(kPeerStartFolder.c_str(), nullptr);
    CopyFileW(kProduct.c_str(), (kProductStartFolder + L"\\Uninstall.exe").c_str(), FALSE);
    CopyFileW(kPeer.c_str(), (kPeerStartFolder + L"\\Uninstall.exe").c_str(), FALSE);
    Contender productStart{"product", [] {
                               return StartUntilShown(Quoted(kProductStartFolder + L"\\Uninstall.exe"), Shower::ChildProcess);
                           }};
    Contender peerStart{"peer", [] {
                            return StartUntilShown(Quoted(kPeerStartFolder + L"\\Uninstall.exe"), Shower::ChildProcess);
                        }};
    Contender productDirect{"product run mode started directly (-runbin)", [] {
                                return StartUntilShown(Quoted(kProduct) + L" -runbin", Shower::StartedProcess);
                            }};
    Contender minimalWindow{"minimal window", [] {
                                return StartUntilShown(L"\"C:\\bench\\minimal_window.exe\"", Shower::StartedProcess);
                            }};
    Contender platformFloor{"platform floor", [] {
                                return StartUntilShown(L"\"C:\\bench\\platform_floor.exe\"", Shower::StartedProcess);
                            }};
    const int startupRounds = options.rounds ? options.rounds : 7;
    std::printf("start-up: from starting <install>\\Uninstall.exe (no switch) until the relocated copy's window is\n"
                "shown; median of %d rounds, the programs in turns:\n",
                startupRounds);
    std::fflush(stdout);
    std::vector<Contender*> startups{&productStart, &peerStart};
    if (options.floor)
        startups.insert(startups.end(), {&productDirect, &minimalWindow, &platformFloor});
    RunRounds(startups, startupRounds);
    PrintFigure(productStart);
    PrintFigure(peerStart);
    PrintRatio("product/peer", productStart, peerStart, "<= 1.0");

    Contender productRemoval{"product, confirm click to farewell", [=] { return ProductRemoval(topFolders); }};
    Contender peerRemoval{"peer, Uninstall.exe /S _?=<install folder>", [=] { return PeerRemovalInPlace(topFolders); }};
    Contender rmdir{"cmd /c rmdir /s /q", [=] { return RmdirRemoval(topFolders); }};
    Contender peerSilent{"peer, Uninstall.exe /S", [=] { return SilentRemoval(kPeer, topFolders); }};
    Contender productSilent{"product, Uninstall.exe /S", [=] { return SilentRemoval(kProduct, topFolders); }};
    const int removalRounds = options.rounds ? options.rounds : 5;
    std::printf("removal of %d files (%d folders of 10 folders of 100 files), the silent peer and, with --silent,\n"
                "the silent product; median of %d rounds, the programs in turns:\n",
                files, topFolders, removalRounds);
    std::fflush(stdout);
    std::vector<Contender*> removals{&productRemoval, &peerRemoval, &rmdir, &peerSilent};
    if (options.silent)
        removals.push_back(&productSilent);
    RunRounds(removals, removalRounds);
    PrintFigure(productRemoval);
    PrintFigure(peerRemoval);
    PrintFigure(rmdir);
    PrintRatio("product/peer", productRemoval, peerRemoval, "<= 1.0");
    PrintRatio("product/rmdir", productRemoval, rmdir, "");

    std::printf("silent removal of %d files: from starting <install>\\Uninstall.exe /S until that process ends\n"
                "(the rmdir figure is the one above):\n",
                files);
    if (options.silent)
        PrintFigure(productSilent);
    else
        std::printf("  %-52s not measured: the product has no /S yet (bench/run --silent measures it)\n",
                    productSilent.label.c_str());
    PrintFigure(peerSilent);
    if (options.silent)
        PrintRatio("product/peer", productSilent, peerSilent, "<= 1.0");
    PrintRatio("peer/rmdir", peerSilent, rmdir, "");
    if (options.silent)
        PrintRatio("product/rmdir", productSilent, rmdir, "");

    if (options.floor) {
        std::printf("start-up to a shown window of programs started directly (for reference only: the target against\n"
                    "the minimal window is retired, the peer is the reference now):\n");
        PrintFigure(productDirect);
        PrintFigure(minimalWindow);
        PrintFigure(platformFloor);
        PrintRatio("product directly/minimal window", productDirect, minimalWindow, "");
        PrintRatio("platform floor/minimal window", platformFloor, minimalWindow, "");
    }

    std::vector<const Contender*> all{&productStart, &peerStart, &productRemoval, &peerRemoval, &rmdir, &peerSilent};
    if (options.silent)
        all.push_back(&productSilent);
    if (options.floor)
        all.insert(all.end(), {&productDirect, &minimalWindow, &platformFloor});
    return AllMeasured(all);
}

bool Scale(const Options& options)
{
    const int smallFolders = options.topFolders, largeFolders = 10 * options.topFolders;
    const int smallFiles = smallFolders * kFilesPerTopFolder, largeFiles = largeFolders * kFilesPerTopFolder;
    Contender small{"product, " + std::to_string(smallFiles) + " files", [=] { return ProductRemoval(smallFolders); }};
    Contender large{"product, " + std::to_string(largeFiles) + " files", [=] { return ProductRemoval(largeFolders); }};
    const int rounds = options.rounds ? options.rounds : 3;
    std::printf("scale: our removal, confirm click to farewell, of %d and of %d files in nested folders\n"
                "(%d and %d folders of 10 folders of 100 files); median of %d rounds, in turns:\n",
                smallFiles, largeFiles, smallFolders, largeFolders, rounds);
    std::fflush(stdout);
    RunRounds({&small, &large}, rounds);
    PrintFigure(small);
    PrintFigure(large);
    if (small.Median() > 0 && large.Median() > 0) {
        const double perFileSmall = small.Median() / smallFiles, perFileLarge = large.Median() / largeFiles;
        std::printf("  time per file: %.1f us at %d files, %.1f us at %d files; ratio %.2f   target <= 1.2\n",
                    perFileSmall * 1e6, smallFiles, perFileLarge * 1e6, largeFiles, perFileLarge / perFileSmall);
    }
    return AllMeasured({&small, &large});
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::printf("usage: uninstall_bench [--rounds N] [--folders N] [--silent] [--no-floor] | --scale [--rounds N] "
                    "[--folders N]\n");
        return 2;
    }
    // The peer is installed the natural way: its installer, run silently, writes its Uninstall.exe.
    if (TimeToEnd(Quoted(kPeerSetup) + L" /S /D=" + kPeerSetupFolder, kWindowTimeout) < 0
        || GetFileAttributesW(kPeer.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("bench: the peer's installer did not write %ls\n", kPeer.c_str());
        return 1;
    }
    std::printf("programs: the product is %d-bit, the peer (NSIS) %d-bit\n", WordSizeOf(kProduct), WordSizeOf(kPeer));
    std::fflush(stdout);
    // A leftover of an interrupted earlier run would be removed as part of the first figure.
    RemoveInstallation(kInstall);
    const bool measured = options.scale ? Scale(options) : Compare(options);
    return measured ? 0 : 1;
}
