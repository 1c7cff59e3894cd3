// Files and folders of a run, named as Windows names them.
#pragma once

#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

// An absolute Linux path becomes the same file on Wine's drive Z:; other paths only get
// backslashes.
std::string WindowsPath(const std::string& path);
// The same path for the functions that take one in UTF-16.
std::wstring WidePath(const std::string& path);
std::string JoinPath(const std::string& folder, const std::string& name);

// Empties the folder, creating it and its parents when needed: 1 on success.
int MakeFreshFolder(const std::string& folder);
// Names of the entries of a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

// 1 when the whole file was read (or written).
int ReadFileBytes(const std::string& path, Bytes* bytes);
int WriteFileBytes(const std::string& path, const Bytes& bytes);
