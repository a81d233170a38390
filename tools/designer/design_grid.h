// The grid's dots on the designed form's own surface: under its child windows, which hide them,
// and not over its graphic controls (a label), which draw on that surface too.
#pragma once

class TWinControl;

void DrawDesignGrid(TWinControl* form, int size);
