// The benchmark, run inside one Wine prefix (bench/run): our uninstaller against a real peer, an uninstaller
// built with NSIS (bench/peer_uninstaller.nsi) that removes the same registry key, shortcuts and install
// folder, and against `cmd /c rmdir /s /q` of an identical tree.
//
//   uninstall_bench [--rounds N] [--silent] [--no-floor]   start-up and removal of 20,000 files
//   uninstall_bench --scale [--rounds N]                    removal and memory at 2,000, 20,000 and 200,000 files
//   uninstall_bench --calls                                 one round of each removal, marked for a server trace
//   --folders N: trees of N instead of 20 folders of 1,000 files (with --scale, N / 10, N and 10 N), for a quick run
//
// Not a test: the figures depend on the machine. The exit code is 1 when a measurement failed.
#include "bench_install.h"
#include "bench_measurements.h"
#include "bench_process.h"
#include "bench_rounds.h"
#include "bench_trace.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace bench;

// Installations that only start: the uninstaller alone, never removed.
const std::wstring kProductStartFolder = L"C:\\BenchStartProduct";
const std::wstring kPeerStartFolder = L"C:\\BenchStartPeer";

struct Options {
    bool scale = false;
    bool calls = false;
    bool silent = false;
    bool floor = true;
    int rounds = 0;       // 0: each part's own default
    int topFolders = 20;  // of 1,000 files each
};

bool ParseOptions(int argc, wchar_t** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (option == L"--scale")
            options.scale = true;
        else if (option == L"--calls")
            options.calls = true;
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

// Start-up against the peer, and the programs started directly for reference.
bool StartupFigures(const Options& options)
{
    // Each uninstaller installed alone, started from its folder without a switch.
    CreateDirectoryW(kProductStartFolder.c_str(), nullptr);
    CreateDirectoryW(kPeerStartFolder.c_str(), nullptr);
    CopyFileW(kProduct, (kProductStartFolder + L"\\Uninstall.exe").c_str(), FALSE);
    CopyFileW(kPeer, (kPeerStartFolder + L"\\Uninstall.exe").c_str(), FALSE);
    Contender product{
        "product",
        [] { return StartUntilShown(Quoted(kProductStartFolder + L"\\Uninstall.exe"), Shower::ChildProcess); }};
    Contender peer{"peer",
                   [] { return StartUntilShown(Quoted(kPeerStartFolder + L"\\Uninstall.exe"), Shower::ChildProcess); }};
    Contender productDirect{"product run mode started directly (-runbin)",
                            [] { return StartUntilShown(Quoted(kProduct) + L" -runbin", Shower::StartedProcess); }};
    Contender minimalWindow{
        "minimal window", [] { return StartUntilShown(L"\"C:\\bench\\minimal_window.exe\"", Shower::StartedProcess); }};
    Contender platformFloor{
        "platform floor", [] { return StartUntilShown(L"\"C:\\bench\\platform_floor.exe\"", Shower::StartedProcess); }};
    const int rounds = options.rounds ? options.rounds : 7;
    std::printf("start-up: from starting <install>\\Uninstall.exe (no switch) until the relocated copy's window is\n"
                "shown; median of %d rounds, the programs in turns:\n",
                rounds);
    std::fflush(stdout);
    std::vector<Contender*> contenders{&product, &peer};
    if (options.floor)
        contenders.insert(contenders.end(), {&productDirect, &minimalWindow, &platformFloor});
    RunRounds(contenders, rounds);
    PrintFigure(product);
    PrintFigure(peer);
    PrintRatio("product/peer", product, peer, "<= 1.0");
    if (!options.floor)
        return AllMeasured({&product, &peer});

    std::printf("start-up to a shown window of programs started directly, in the same rounds (for reference only:\n"
                "the target against the minimal window is retired, the peer is the reference now):\n");
    PrintFigure(productDirect);
    PrintFigure(minimalWindow);
    PrintFigure(platformFloor);
    PrintRatio("product directly/minimal window", productDirect, minimalWindow, "");
    PrintRatio("platform floor/minimal window", platformFloor, minimalWindow, "");
    return AllMeasured({&product, &peer, &productDirect, &minimalWindow, &platformFloor});
}

// Removal by ours, by the peer in place and by rmdir, and the silent removals.
bool RemovalFigures(const Options& options)
{
    const int topFolders = options.topFolders;
    const int files = topFolders * kFilesPerTopFolder;
    Contender product{"product, confirm click to farewell", [=] { return ProductRemoval(topFolders); }};
    Contender peer{"peer, Uninstall.exe /S _?=<install folder>", [=] { return PeerRemovalInPlace(topFolders); }};
    Contender rmdir{"cmd /c rmdir /s /q", [=] { return RmdirRemoval(topFolders); }};
    Contender bare{"bare FindFirstFileExW/DeleteFileW loop", [=] { return BareLoopRemoval(topFolders); }};
    Contender peerSilent{"peer, Uninstall.exe /S", [=] { return SilentRemoval(kPeer, topFolders); }};
    Contender productSilent{"product, Uninstall.exe /S", [=] { return SilentRemoval(kProduct, topFolders); }};
    const int rounds = options.rounds ? options.rounds : 5;
    std::printf("removal of %d files (%d folders of 10 folders of 100 files), the silent peer%s;\n"
                "median of %d rounds, the programs in turns:\n",
                files, topFolders, options.silent ? " and the silent product" : "", rounds);
    std::fflush(stdout);
    std::vector<Contender*> contenders{&product, &peer, &rmdir, &bare, &peerSilent};
    if (options.silent)
        contenders.push_back(&productSilent);
    RunRounds(contenders, rounds);
    PrintFigure(product);
    PrintFigure(peer);
    PrintFigure(rmdir);
    PrintFigure(bare);
    PrintRatio("product/peer", product, peer, "<= 1.0");
    PrintRatio("product/rmdir", product, rmdir, "");
    PrintRatio("product/bare loop", product, bare, "<= 1.0");

    std::printf("silent removal of %d files: from starting <install>\\Uninstall.exe /S until it and its relocated\n"
                "copy have ended (rmdir as above):\n",
                files);
    if (options.silent)
        PrintFigure(productSilent);
    else
        std::printf("  %-52s not measured: the product has no /S yet (bench/run --silent measures it)\n",
                    productSilent.label.c_str());
    PrintFigure(peerSilent);
    if (options.silent) {
        PrintRatio("product/peer", productSilent, peerSilent, "<= 1.0");
        PrintRatio("product/rmdir", productSilent, rmdir, "");
    }
    PrintRatio("peer/rmdir", peerSilent, rmdir, "");
    if (options.silent)
        return AllMeasured({&product, &peer, &rmdir, &bare, &peerSilent, &productSilent});
    return AllMeasured({&product, &peer, &rmdir, &bare, &peerSilent});
}

std::string FilesLabel(const char* who, int files)
{
    return std::string(who) + ", " + std::to_string(files) + " files";
}

// Our removal and the silent peer's at three sizes: the time per file, and the peak working set against the
// peer's and the minimal window's. The peer with its window, whose progress page lists every file it deletes
// (some 8 ms a file under Wine, half an hour at the largest size), at the smallest size only: there the
// window is most of the memory, and both show one.
bool Scale(const Options& options)
{
    const int folders[] = {std::max(1, options.topFolders / 10), options.topFolders, 10 * options.topFolders};
    std::vector<Contender> products, peers;
    for (int top : folders) {
        const int files = top * kFilesPerTopFolder;
        products.emplace_back(FilesLabel("product", files), [=] { return ProductRemoval(top); });
        peers.emplace_back(FilesLabel("peer /S _?=", files), [=] { return PeerRemovalInPlace(top); });
    }
    Contender peerWindowed{FilesLabel("peer with its window", folders[0] * kFilesPerTopFolder),
                           [&] { return PeerWindowedRemoval(folders[0]); }};
    Contender minimalWindow{"minimal window, shown", [] {
                                return StartUntilShown(L"\"C:\\bench\\minimal_window.exe\"", Shower::StartedProcess);
                            }};
    const int rounds = options.rounds ? options.rounds : 3;
    std::printf(
        "scale: our removal, confirm click to farewell, the silent peer's and, at the smallest size, the peer's\n"
        "with its window (confirm click until it offers to close), of %d, %d and %d files in nested folders\n"
        "(N folders of 10 folders of 100 files); median of %d rounds, in turns, with the peak working set:\n",
        folders[0] * kFilesPerTopFolder, folders[1] * kFilesPerTopFolder, folders[2] * kFilesPerTopFolder, rounds);
    std::fflush(stdout);
    std::vector<Contender*> contenders;
    for (size_t i = 0; i < products.size(); ++i)
        contenders.insert(contenders.end(), {&products[i], &peers[i]});
    contenders.insert(contenders.end(), {&peerWindowed, &minimalWindow});
    RunRounds(contenders, rounds);
    for (const Contender& product : products)
        PrintFigure(product);
    for (const Contender& peer : peers)
        PrintFigure(peer);
    PrintFigure(peerWindowed);
    PrintFigure(minimalWindow);
    const Contender &middle = products[1], &large = products[2];
    if (middle.Median() > 0 && large.Median() > 0) {
        const int middleFiles = folders[1] * kFilesPerTopFolder, largeFiles = folders[2] * kFilesPerTopFolder;
        const double perFileMiddle = middle.Median() / middleFiles, perFileLarge = large.Median() / largeFiles;
        std::printf("  time per file: %.1f us at %d files, %.1f us at %d files; ratio %.2f   target <= 1.2\n",
                    perFileMiddle * 1e6, middleFiles, perFileLarge * 1e6, largeFiles, perFileLarge / perFileMiddle);
    }
    std::printf("peak working set:\n");
    PrintPeakRatio("product at the largest/at the smallest size", products[2], products[0], "<= 1.2");
    PrintPeakRatio("product/peer with its window, smallest size", products[0], peerWindowed, "<= 1.5");
    for (size_t i = 0; i < products.size(); ++i)
        PrintPeakRatio(("product/peer /S at " + std::to_string(folders[i] * kFilesPerTopFolder) + " files").c_str(),
                       products[i], peers[i], "");
    PrintPeakRatio("product at the smallest size/minimal window", products[0], minimalWindow, "");
    const std::vector<const Contender*> all(contenders.begin(), contenders.end());
    return AllMeasured(all);
}

// One round of each removal, each marked in the server's trace, in which bench/run counts their requests.
bool Calls(const Options& options)
{
    const int topFolders = options.topFolders;
    const int files = topFolders * kFilesPerTopFolder;
    std::printf("requests: one round of each removal of %d files, marked in the server's trace\n", files);
    std::fflush(stdout);
    const struct {
        const char* label;
        std::function<Sample(const TraceSpan&)> remove;
    } removals[] = {
        {"product", [=](const TraceSpan& span) { return ProductRemoval(topFolders, span); }},
        {"product /S", [=](const TraceSpan& span) { return SilentRemoval(kProduct, topFolders, span); }},
        {"peer /S", [=](const TraceSpan& span) { return PeerRemovalInPlace(topFolders, span); }},
        {"bare loop", [=](const TraceSpan& span) { return BareLoopRemoval(topFolders, span); }},
    };
    bool measured = true;
    for (const auto& removal : removals) {
        const Sample sample = removal.remove(TraceSpan(removal.label, files));
        if (!sample.problem.empty()) {
            std::printf("  %s: %ls\n", removal.label, sample.problem.c_str());
            measured = false;
        }
        std::fflush(stdout);
    }
    return measured;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::printf("usage: uninstall_bench [--rounds N] [--folders N] [--silent] [--no-floor] | --scale [--rounds N] "
                    "[--folders N] | --calls [--folders N]\n");
        return 2;
    }
    // The peer is installed the natural way: its installer, run silently, writes its Uninstall.exe.
    if (TimeToEnd(Quoted(kPeerSetup) + L" /S /D=" + kPeerSetupFolder, 60) < 0
        || GetFileAttributesW(kPeer) == INVALID_FILE_ATTRIBUTES) {
        std::printf("bench: the peer's installer did not write %ls\n", kPeer);
        return 1;
    }
    std::printf("programs: the product is %d-bit, the peer (NSIS) %d-bit\n", WordSizeOf(kProduct), WordSizeOf(kPeer));
    std::fflush(stdout);
    // A leftover of an interrupted earlier run would be removed as part of the first figure.
    RemoveInstallation(kInstall);
    bool measured = false;
    if (options.calls) {
        measured = Calls(options);
    } else if (options.scale) {
        measured = Scale(options);
    } else {
        // Both parts always run: a failure in one says nothing about the other.
        const bool started = StartupFigures(options);
        measured = RemovalFigures(options) && started;
    }
    return measured ? 0 : 1;
}
