// Resource identifiers, shared by the resource script and the code.
#pragma once

#define IDI_APP 1
// The same icon lit, in the notification area while frames are being shown.
#define IDI_APP_FLASHING 2
// The same icon greyed, in the notification area while a pause holds the frames back.
#define IDI_APP_PAUSED 3

#define IDB_GLYPH_OPEN 101
#define IDB_GLYPH_FONT 102
#define IDB_GLYPH_POSITION 103
#define IDB_GLYPH_SETTINGS 104

// The text alignment lists' pictures, in item order.
#define IDB_HALIGN0 111
#define IDB_HALIGN1 112
#define IDB_HALIGN2 113
#define IDB_HALIGN3 114
#define IDB_VALIGN0 121
#define IDB_VALIGN1 122
#define IDB_VALIGN2 123
// The nine cells of the picture position window.
#define IDB_CELL1 131
#define IDB_CELL2 132
#define IDB_CELL3 133
#define IDB_CELL4 134
#define IDB_CELL5 135
#define IDB_CELL6 136
#define IDB_CELL7 137
#define IDB_CELL8 138
#define IDB_CELL9 139
