// The benchmark, run inside one Wine prefix (bench/run): our uninstaller against a real peer, an uninstaller
// built with NSIS (bench/peer_uninstaller.nsi) that removes the same registry key, shortcuts and install
// folder, and against `cmd /c rmdir /s /q` of an identical tree.
//
//   uninstall_bench [--rounds N] [--silent] [--no-floor]   start-up and removal of 20,000 files
//   uninstall_bench --scale [--rounds N]                    our removal of 20,000 and of 200,000 files
//   --folders N: trees of N instead of 20 folders of 1,000 files (with --scale, N and 10 N), for a quick run
//
// Not a test: the figures depend on the machine. The exit code is 1 when a measurement failed.
#include "bench_install.h"
#include "bench_measurements.h"
#include "bench_process.h"
#include "bench_rounds.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using namespace bench;

// Installations that only start: the uninstaller alone, never removed.
const std::wstring kProductStartFolder = L"C:\\BenchStartProduct";
const std::wstring kPeerStartFolder = L"C:\\BenchStartPeer";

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

// Start-up against the peer, and the programs started directly for reference.
bool StartupFigures(const Options& options)
{
    // Each uninstaller installed alone, started from its folder without a switch.
    CreateDirectoryW(kProductStartFolder.c_str(), nullptr);
    CreateDirectoryW(kPeerStartFolder.c_str(), nullptr);
    CopyFileW(kProduct, (kProductStartFolder + L"\\Uninstall.exe").c_str(), FALSE);
    CopyFileW(kPeer, (kPeerStartFolder + L"\\Uninstall.exe").c_str(), FALSE);
    Contender product{"product", [] {
                          return StartUntilShown(Quoted(kProductStartFolder + L"\\Uninstall.exe"), Shower::ChildProcess);
                      }};
    Contender peer{"peer", [] {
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
    if (options.scale) {
        measured = Scale(options);
    } else {
        // Both parts always run: a failure in one says nothing about the other.
        const bool started = StartupFigures(options);
        measured = RemovalFigures(options) && started;
    }
    return measured ? 0 : 1;
}
