// Resource numbers shared by the .rc file and the program.
#pragma once

#define IDI_VELMORA 1
// The traffic light of the floating window: green (also the picture at rest), yellow, red.
#define IDI_LIGHT_1 101
#define IDI_LIGHT_2 102
#define IDI_LIGHT_3 103
// The alternate tray picture shown on odd seconds while a task runs.
#define IDI_TRAY_ALTERNATE 104

// VLM_VERSION_MAJOR, _MINOR, _PATCH, VLM_VERSION_STRING (major.minor, as the About box shows
// it) and VLM_VERSION_FULL: written by the build from the project version.
#include "vlm_version.h"
#define VLM_PRODUCT_NAME "Velmora"
#define VLM_MAKER "The Velmora developers"

// The About box's controls.
#define IDC_ABOUT_ICON 201
#define IDC_ABOUT_NAME 202
#define IDC_ABOUT_MAKER 203
