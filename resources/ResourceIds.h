// Identifiers of the program's resources, shared by the .rc file and the code.
#pragma once

#define IDI_GRABNOOK 1          // program icon: 48, 32, 24, 16 px at 8 and 32 bits

// Pictures drawn at 16, 20, 24 and 32 pixels, one strip per size (32 bits with
// alpha); the program shows the size that suits the screen's DPI.
// The 15 menu images, in the order of the popup menu's image list.
#define IDB_MENU_IMAGES_16 100
#define IDB_MENU_IMAGES_20 101
#define IDB_MENU_IMAGES_24 102
#define IDB_MENU_IMAGES_32 103
// The glyphs of the picture buttons: directory, keys, save settings, exit.
#define IDB_GLYPHS_16 110
#define IDB_GLYPHS_20 111
#define IDB_GLYPHS_24 112
#define IDB_GLYPHS_32 113

// About group pictures.
#define IDB_FLAG 120            // 32 x 16
#define IDB_DONATE 121          // donation picture
#define IDI_SMALL_SYSTEM 122    // icons beside the system name and the two links: 16, 20, 24, 32 px
#define IDI_SMALL_HOME 123
#define IDI_SMALL_MAIL 124

#define IDR_WAVE_OK_NAME "OK"   // the capture sound, a WAVE resource named OK
