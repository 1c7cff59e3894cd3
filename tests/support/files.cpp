/*
 * Gives each test a folder of its own and moves whole files in and out as byte vectors.
 * WriteTestFile takes its path from TestPath and hands it back, so a test can open, reread or
 * probe that same path. A file that cannot be opened raises no error here: the writer still
 * returns the path and the reader returns no bytes.
 */
#include "tests/support/files.h"

#include <stdio.h>

#include <filesystem>

#include "gtest/gtest.h"
#include "platform/win32.h"
#ifndef _WIN32
#include "platform/native_probe.h"
#endif

std::string TestPath(const std::string& name)
{
    // Null outside a running test, so a static initialiser must not ask for a path.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string id = std::string(test->test_suite_name()) + "." + test->name();
    // Names of parameterised tests carry slashes, which would nest folders: Cases/WideFromBytes
    // becomes Cases_WideFromBytes.
    for (char& c : id)
        if (c == '/')
            c = '_';
    std::string folder = "test-files/" + id;
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

std::string WriteTestFile(const std::string& name, const Bytes& bytes)
{
    std::string path = TestPath(name);
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return path;
    // An empty vector's data may be null; the file is still created, with no bytes in it.
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return path;
}

Bytes ReadFileBytes(const std::string& path)
{
    Bytes bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    unsigned char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    fclose(file);
    return bytes;
}

bool FileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

std::string CorpusPath(const std::string& name)
{
    return std::string(ZAVRIK_CORPUS_DIR) + "/" + name;
}

std::string RegressionPath(const std::string& name)
{
    return std::string(ZAVRIK_REGRESSION_DIR) + "/" + name;
}

#ifdef _WIN32
// Any stream, handle, mapping or view still open on the file makes an exclusive open fail.
bool NothingHeld(const std::string& path)
{
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that does not exist has no holder, so it passes; a sharing violation does not.
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    CloseHandle(file);
    return true;
}
#else
// Streams and allocations left behind are LeakSanitizer's; handles and views the stand-in's.
bool NothingHeld(const std::string&)
{
    return PlatformHeldObjectCount() == 0;
}
#endif
