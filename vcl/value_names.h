// The names the framework's forms give to colours (clRed, clBtnFace) and cursors (crHandPoint):
// read by name or number, written by name.
#pragma once
#include "rtl/type_info.h"

extern const TIntegerNames ColorNames;
extern const TIntegerNames CursorNames;

// The colour's name, or null when it has none.
const char* ColorToIdent(int color);
// The colour a name (compared without case) gives; false when it names none.
bool IdentToColor(const char* name, int& color);
