// How fast each way of deleting a file is on this system, and whether deleting with several threads pays:
// the figures behind the product's choice of route (engine/folder_removal.cpp, DeleteChild). Each route
// deletes the same trees of small files, the routes in turns, and its figure is the median time per file.
//
//   deletion_routes [--rounds N] [--files N]    (bench/run --routes)
//
// The product's routes are measured through the product's own engine calls. Not a test: the figures depend on
// the machine. The exit code is 1 when a route left files behind.
#include "bench_clock.h"

#include "platform/entry_open.h"
#include "platform/handle_delete.h"
#include "platform/held_access.h"
#include "platform/held_folder.h"
#include "platform/real_path.h"
#include "platform/scoped_handle.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::wstring kRoot = L"C:\\DeletionRoutes";
constexpr int kFolders = 4;  // each route deletes this many folders per round, the workers taking turns

std::wstring FileName(int index)
{
    return L"file" + std::to_wstring(index) + L".dat";
}

bool MakeFolder(const std::wstring& folder, int files)
{
    if (!CreateDirectoryW(folder.c_str(), nullptr))
        return false;
    for (int index = 0; index < files; ++index) {
        const ScopedHandle file(CreateFileW((folder + L"\\" + FileName(index)).c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file.IsValid() || !WriteFile(file.Get(), "data", 4, &written, nullptr))
            return false;
    }
    return true;
}

// The folder held as the product holds the install folder.
ScopedHandle HoldFolder(const std::wstring& folder)
{
    return derovavuruv::OpenEntry({nullptr, folder, derovavuruv::kHeldFolderAccess, derovavuruv::kHeldFolderShare})
        .handle;
}

// One way of deleting every file of a folder; true when it deleted them all.
using Route = std::function<bool(const std::wstring& folder, int files)>;

bool ByPath(const std::wstring& folder, int files)
{
    bool all = true;
    for (int index = 0; index < files; ++index)
        all = DeleteFileW((folder + L"\\" + FileName(index)).c_str()) && all;
    return all;
}

bool RelativeDeleteOnClose(const std::wstring& folder, int files)
{
    const ScopedHandle held = HoldFolder(folder);
    bool all = held.IsValid();
    for (int index = 0; all && index < files; ++index) {
        derovavuruv::EntryOpen how{held.Get(),
                                   FileName(index),
                                   DELETE,
                                   derovavuruv::kShareAll,
                                   derovavuruv::AtLink::OpenIt,
                                   derovavuruv::EntryKind::File};
        how.deleteOnClose = true;
        all = derovavuruv::OpenEntry(how).status.Ok();
    }
    return all;
}

// checkName: the check by native name that the product makes where the system follows links to files.
bool RelativeThroughHandle(const std::wstring& folder, int files, bool checkName)
{
    const ScopedHandle held = HoldFolder(folder);
    const std::wstring folderName = checkName ? derovavuruv::NativeNameOf(held.Get()) : std::wstring();
    bool all = held.IsValid();
    for (int index = 0; all && index < files; ++index) {
        const ScopedHandle entry = derovavuruv::OpenEntry({held.Get(), FileName(index), derovavuruv::kEntryDeleteAccess,
                                                           derovavuruv::kShareAll})
                                       .handle;
        all = entry.IsValid()
            && (!checkName || derovavuruv::NativeNameLiesBelow(derovavuruv::NativeNameOf(entry.Get()), folderName))
            && derovavuruv::DeleteThroughHandle(entry.Get()).Ok();
    }
    return all;
}

// The route over kFolders folders by `workers` threads, each taking its own folders: microseconds per file,
// negative when files stayed.
double Measure(const Route& route, int workers, int files, int round)
{
    std::vector<std::wstring> folders;
    for (int index = 0; index < kFolders; ++index) {
        folders.push_back(kRoot + L"\\r" + std::to_wstring(round) + L"w" + std::to_wstring(workers) + L"f"
                          + std::to_wstring(index) + L"_" + std::to_wstring(GetTickCount()));
        if (!MakeFolder(folders.back(), files))
            return -1;
    }
    std::vector<char> done(workers, 0);
    const double begin = bench::Now();
    std::vector<std::thread> threads;
    for (int worker = 0; worker < workers; ++worker)
        threads.emplace_back([&, worker] {
            bool all = true;
            for (size_t index = worker; index < folders.size(); index += workers)
                all = route(folders[index], files) && all;
            done[worker] = all;
        });
    for (std::thread& thread : threads)
        thread.join();
    const double seconds = bench::Now() - begin;
    bool all = true;
    for (const std::wstring& folder : folders)
        all = RemoveDirectoryW(folder.c_str()) && all;
    for (char worker : done)
        all = all && worker;
    return all ? seconds / (kFolders * files) * 1e6 : -1;
}

struct Figure {
    std::string label;
    Route route;
    int workers;
    std::vector<double> perFile;
};

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    int rounds = 7, files = 1000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::wstring option = argv[i];
        if (option == L"--rounds")
            rounds = std::max(1, _wtoi(argv[i + 1]));
        else if (option == L"--files")
            files = std::max(1, _wtoi(argv[i + 1]));
    }
    const Route wineRoute
        = [](const std::wstring& folder, int count) { return RelativeThroughHandle(folder, count, true); };
    std::vector<Figure> figures{
        {"DeleteFileW by path (the bare loop's call)", ByPath, 1, {}},
        {"relative open that deletes (FILE_DELETE_ON_CLOSE)", RelativeDeleteOnClose, 1, {}},
        {"relative open, deletion through the handle",
         [](const std::wstring& folder, int count) { return RelativeThroughHandle(folder, count, false); },
         1,
         {}},
        {"the same with a native-name check (the route under Wine)", wineRoute, 1, {}},
        {"the route under Wine, 2 threads", wineRoute, 2, {}},
        {"the route under Wine, 4 threads", wineRoute, 4, {}},
    };
    CreateDirectoryW(kRoot.c_str(), nullptr);
    std::printf("deletion routes: %d folders of %d small files per route and round; median of %d rounds, the routes in "
                "turns (this system %s links to files under FILE_OPEN_REPARSE_POINT)\n",
                kFolders, files, rounds, derovavuruv::SystemOpensLinksThemselves() ? "opens" : "follows");
    bool failed = false;
    for (int round = 0; round < rounds; ++round)
        for (Figure& figure : figures) {
            const double perFile = Measure(figure.route, figure.workers, files, round);
            failed = failed || perFile < 0;
            if (perFile >= 0)
                figure.perFile.push_back(perFile);
        }
    const double byPath = bench::Median(figures[0].perFile);
    for (const Figure& figure : figures) {
        const double median = bench::Median(figure.perFile);
        std::printf("  %-60s %7.1f us per file   %.2f of DeleteFileW\n", figure.label.c_str(), median,
                    byPath > 0 ? median / byPath : 0.0);
    }
    if (failed)
        std::printf("deletion routes: a route left files behind\n");
    return failed ? 1 : 0;
}
