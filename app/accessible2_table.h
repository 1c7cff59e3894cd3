// The table as IAccessible2 gives it to readers' table commands: the table object's
// IAccessibleTable2 (its rows are the records drawn, its columns the fields drawn) and each
// record cell's IAccessibleTableCell (its place, its column's heading, its table). The view has
// no selection, caption or summary. Include it with CINTERFACE defined.
#pragma once

#include "app/accessible2_interfaces.h"

extern const IAccessibleTable2Vtbl kTableFunctions;
extern const IAccessibleTableCellVtbl kCellFunctions;
