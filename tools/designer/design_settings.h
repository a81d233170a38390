// The design window's settings: what it draws over and in the form, and how a drag places.
#pragma once

struct TDesignSettings {
    bool LivePreview = true; // the preview scene drawn in each OpenGL panel
    bool ShowGrid = true;    // the grid's dots on the form
    bool SnapToGrid = true;  // a drag places on the grid (Alt held: freely)
    int GridSize = 8;
    bool Guides = true; // alignment guides while dragging, which a control snaps to
};
