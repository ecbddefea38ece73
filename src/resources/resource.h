// Resource identifiers, shared by the resource script and the code.
#pragma once

#define IDI_APP 1

#define IDB_GLYPH_OPEN 101
#define IDB_GLYPH_FONT 102
#define IDB_GLYPH_POSITION 103
#define IDB_GLYPH_SETTINGS 104
