// Everything the program does with a table file, for fuzzing and for its regression fixtures.
#pragma once

// Opens the file, fetches and formats the cells that a paint draws, names every kind, runs the
// three paint operations (unclipped for small tables, and into a window-sized clip box), and
// closes it.
void ExerciseTable(const char* path);
