// Resource identifiers, shared by the resource script and the code.
#pragma once

#define IDI_APP 1

#define IDB_GLYPH_OPEN 101
#define IDB_GLYPH_FONT 102
#define IDB_GLYPH_POSITION 103
#define IDB_GLYPH_SETTINGS 104

// The nine cells of the picture position window.
#define IDB_CELL1 121
#define IDB_CELL2 122
#define IDB_CELL3 123
#define IDB_CELL4 124
#define IDB_CELL5 125
#define IDB_CELL6 126
#define IDB_CELL7 127
#define IDB_CELL8 128
#define IDB_CELL9 129
