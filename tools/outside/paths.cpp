/*
 * Rewrites path strings and reads, writes, lists and empties files and folders on disk. The path
 * functions work on the text alone and do not look whether anything exists.
 */
#include "tools/outside/paths.h"

#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

std::string WindowsPath(const std::string& path)
{
    // "/tmp/a" becomes "Z:\tmp\a", and "out/a.png" becomes "out\a.png".
    std::string windows = !path.empty() && path[0] == '/' ? "Z:" + path : path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

std::wstring WidePath(const std::string& path)
{
    // With -1 the length includes the closing NUL, so even an empty path gives 1, and 0 means the
    // conversion failed.
    int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::vector<wchar_t> wide((size_t)length);
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), length);
    return wide.data();
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '\\')
        return folder + name;
    return folder + "\\" + name;
}

int MakeFreshFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    return !error && std::filesystem::is_directory(folder, error);
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened sets `error` and gives no entries, so the list comes back
    // empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int ReadFileBytes(const std::string& path, Bytes* bytes)
{
    bytes->clear();
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return 0;
    unsigned char buffer[1 << 16];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + got);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
    int complete = !ferror(file);
    fclose(file);
    return complete;
}

int WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    // Empty `bytes` still leave a file, of length 0, since fopen has already created or truncated
    // it.
    size_t written = bytes.empty() ? 0 : fwrite(bytes.data(), 1, bytes.size(), file);
    // Buffered data may reach the disk only in fclose, so its result counts as well.
    int closed = fclose(file) == 0;
    return closed && written == bytes.size();
}
