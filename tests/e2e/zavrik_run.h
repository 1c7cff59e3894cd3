// The base of the end-to-end tests: each runs zavrik.exe in a fresh folder of its own, under
// the working directory, and checks when it ends that the table there (and the .cpg file beside
// it, when there is one) is byte for byte what it wrote, and the only file there.
#pragma once

#include <windows.h>

#include <string>

#include "gtest/gtest.h"
#include "tools/outside/paths.h"
#include "tools/outside/pixels.h"
#include "tools/outside/program.h"
#include "tools/outside/zavrik_process.h"

class ZavrikRun : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the table as datos.dbf into the folder.
    void PutTable(const Bytes& table);
    // Writes the code page file datos.cpg beside it.
    void PutCodePageFile(const std::string& text);
    // The bytes of a table of the real-world corpus, or of the example table.
    testing::AssertionResult ReadCorpusTable(const std::string& name, Bytes* table);
    testing::AssertionResult ReadExampleTable(Bytes* table);

    testing::AssertionResult Start(const std::string& arguments = "");
    // Starts it with the driver as its debugger, which counts the exceptions raised in it.
    testing::AssertionResult StartWatched();
    // No exception has been raised in the program started watched.
    testing::AssertionResult RaisedNoException();
    // The visible main window of the run, of class "ZAVRIK" and title "Zavrik", in m_window.
    testing::AssertionResult WaitForMainWindow();
    // The client area shows exactly the paint of the table, each text where it belongs.
    // On failure the capture and the expected picture are saved in the folder.
    testing::AssertionResult ShowsTable();
    // The same with the records as `now` holds them, for a file changed since it was opened.
    testing::AssertionResult ShowsTableWithRecords(const Bytes& now);
    // The client area shows only `text`, at the first summary line's place: the line shown in
    // place of a table that cannot be read now.
    testing::AssertionResult ShowsLine(const std::string& text);
    // The client area shows `expected` (`what` names it in a failure); on failure the capture
    // and the expected picture are saved in the folder.
    testing::AssertionResult ShowsClient(const Image& expected, const std::string& what);
    // A message box with this caption and message, in m_box.
    testing::AssertionResult WaitForMessageBox(const char* caption, const char* text);
    // Waits for a visible pop-up menu of the program, after a menu is opened by its key.
    testing::AssertionResult WaitForPopupMenu();
    testing::AssertionResult EndsWithCode(DWORD expected);
    // Starts the program on the table already put and follows it to its end: the box with
    // `failure` under "Error" and exit code 1, or, with no failure, the table shown and exit
    // code 0 after the window is closed.
    void ExpectShownOrRefused(const char* failure);

    std::string m_folder;
    std::string m_tablePath;
    Bytes m_table;
    bool m_tableWritten = false;
    Bytes m_codePageFile;
    bool m_codePageFileWritten = false;
    ZavrikProcess m_process;
    HWND m_window = nullptr;
    HWND m_box = nullptr;
};

// A small table of two kinds and two records, for the tests about the window rather than
// the table.
Bytes SmallTable();
