// What the driver knows of the program from outside: its table, its window and its commands.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

const char kTableName[] = "datos.dbf";
const char kMainClass[] = "ZAVRIK";
const char kMainTitle[] = "Zavrik";

// Commands of the menu, as the main window receives them.
const WPARAM kCommandAbout = 104;  // "Acerca de ..."
const WPARAM kCommandExit = 105;   // "Salir"

// The titles of the menu bar's pop-ups, access keys and all.
const std::vector<std::string> kMenuTitles = {"&Archivo", "Ay&uda"};
