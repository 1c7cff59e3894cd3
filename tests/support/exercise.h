// Everything the program does with a table file, for fuzzing and for its regression fixtures.
#pragma once

// Opens the file, names every field's kind, fetches and formats the cells of the first records
// and of the last ones that start inside the file, runs the three paint operations (unclipped
// for small tables, and into a window-sized clip box), and closes it. The work is bounded
// whatever the header claims. The caller catches the message boxes that a refused file shows.
void ExerciseTable(const char* path);

class DbfTable;
// The same for a table already open: its kinds, cells and paints, the table left open.
void ExerciseOpenTable(const DbfTable& table);
