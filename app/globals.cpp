/*
 * Defines the shell's shared variables once; pointers and handles start out null.
 */
#include "app/globals.h"

HINSTANCE g_instance = NULL;
char g_titleText[kResourceTextSize];
char g_windowClassName[kResourceTextSize];
HWND g_mainWindow = NULL;
DbfTable* g_table = NULL;
LiveTable g_liveTable;
