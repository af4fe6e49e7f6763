// Listing an install folder before anything in it is deleted.
#pragma once

#include "framework/cstring.h"
#include "framework/string_list.h"

// Appends the full path of every file below folder to files and of every folder below it to folders, at any
// depth. folders comes in depth-first pre-order (a folder before its content, a subfolder's whole content
// before its parent's next entry), so walking it backwards meets each folder after everything inside it.
// Within one folder the file system's order is kept. Folder links (reparse points) are listed as folders but
// not entered, so their removal takes the link and never what it points to. A folder that cannot be searched
// adds nothing. Always true.
bool ListFolderTree(const CString& folder, CStringList& files, CStringList& folders);
