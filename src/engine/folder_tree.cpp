#include "engine/folder_tree.h"

#include "engine/portable/path_text.h"
#include "framework/file_find.h"

bool ListFolderTree(const CString& folder, CStringList& files, CStringList& folders)
{
    // "*.*" matches names without a dot too, and nothing is filtered by attribute: hidden and system
    // entries must go like the rest.
    const CString pattern(derovavuruv::JoinPath(folder.str(), L"*.*"));
    CFileFind finder;
    BOOL more = finder.FindFile(pattern);
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        const CString path = finder.GetFilePath();
        if (finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY)) {
            folders.AddTail(path);
            if (!finder.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT))
                ListFolderTree(path, files, folders);
        } else {
            files.AddTail(path);
        }
    }
    finder.Close();
    return true;
}
