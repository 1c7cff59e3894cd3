// Identifiers of the program's resources, shared by zavrik.rc and app/. Plain numbers, so the
// resource compiler can read them; C++ passes them to the loaders through MAKEINTRESOURCEA.
// A string, a menu, an accelerator table and a dialog may share a number: each kind has its
// own name space.
#pragma once

// Strings
#define RES_STRING_TITLE 103  // main window title
#define RES_STRING_CLASS 109  // main window class name

// Menus and accelerator tables
#define RES_MENU_MAIN 109
#define RES_ACCEL_MAIN 109

// Dialogs
#define RES_DIALOG_ABOUT 103

// Icons
#define RES_ICON_LARGE 107  // class icon and About box icon
#define RES_ICON_SMALL 108  // small class icon

// Commands
#define CMD_ABOUT 104
#define CMD_EXIT 105

// Controls of the About box
#define CTRL_ABOUT_ICON 2
