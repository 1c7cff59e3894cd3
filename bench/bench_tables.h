// The tables the benchmarks read, written into a temporary folder before any benchmark runs.
#pragma once

#include <string>

const int kNarrowFields = 4;  // one field each of kinds C, N, D and L
const int kWideFields = 100;  // the same four kinds, repeated
const int kWideRecords = 10000;
const int kWindowRecords = 40;  // the rows a window shows: the tables of many fields hold that many

// Writes a narrow table of 1 000, 100 000 and 1 000 000 records, the wide table, and tables of
// 10 and 32 767 fields into a new temporary folder: true on success, false after a message on
// standard error.
bool WriteBenchTables();
void RemoveBenchTables();

// Path of the narrow table of `records` records, or of the wide table.
std::string NarrowTablePath(int records);
std::string WideTablePath();
// Path of the table of `fields` fields (10 or 32 767) and kWindowRecords records.
std::string FieldsTablePath(int fields);
