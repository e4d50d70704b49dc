// Identifiers of the program's resources, shared by the .rc file and the code.
#pragma once

#define IDI_GRABNOOK 1          // program icon: 48, 32, 24, 16 px at 8 and 32 bits

// Menu images, in the order of the popup menu's image list (16 x 16 each).
#define IDB_MENU_IMAGES 100     // one strip of 15 images, 240 x 16, 32 bits with alpha

// Glyphs of the picture buttons (16 x 16, 32 bits with alpha).
#define IDB_GLYPH_DIRSEL 110
#define IDB_GLYPH_KEYS 111
#define IDB_GLYPH_SAVESET 112
#define IDB_GLYPH_EXIT 113

// About group pictures.
#define IDB_FLAG 120            // 32 x 16
#define IDB_DONATE 121          // donation picture
#define IDI_SMALL_SYSTEM 122    // 16 px icons beside the system name and the two links
#define IDI_SMALL_HOME 123
#define IDI_SMALL_MAIL 124

#define IDR_WAVE_OK_NAME "OK"   // the capture sound, a WAVE resource named OK
