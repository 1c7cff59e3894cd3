// The objects that readers of the tree hold: one COM object per object of the tree they ask
// for, made when they ask, named by its address (accessible_tree.h) and answering from what
// the window shows then (AccessibleViewNow). Written in COM's C form (accessible_com.h): a plain
// struct whose first member points to a static table of IAccessible2's functions (IAccessible's
// first), with the table's and the cells' interfaces beside (accessible2_table.h).
#pragma once

#include <windows.h>

#include "app/accessible_tree.h"

// The answer to WM_GETOBJECT for OBJID_CLIENT: a new client object, through
// LresultFromObject, which holds it for the reader; nothing of it is kept here.
LRESULT AnswerWithClientObject(WPARAM wParam);

// Disconnects every object given out and still held (each call on them then fails with
// RPC_E_DISCONNECTED), so that readers release them: when the window ends.
void DisconnectAccessibleObjects();

// The objects alive now, held by readers or being handed to them.
int LiveAccessibleObjects();
