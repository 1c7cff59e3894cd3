// The tables the benchmarks read, written into a temporary folder before any benchmark runs.
#pragma once

#include <string>

const int kNarrowFields = 4;  // one field each of kinds C, N, D and L
const int kWideFields = 100;  // the same four kinds, repeated
const int kWideRecords = 10000;

// Writes a narrow table of 1 000, 100 000 and 1 000 000 records and the wide table into a new
// temporary folder: true on success, false after a message on standard error.
bool WriteBenchTables();
void RemoveBenchTables();

// Path of the narrow table of `records` records, or of the wide table.
std::string NarrowTablePath(int records);
std::string WideTablePath();
