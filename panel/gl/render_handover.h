// Whether the window's thread has handed the panel's context to another thread (ReleaseCurrent
// there); its paints then leave the context alone until MakeCurrent on that thread takes it back.
// Read and written only on the window's thread.
#pragma once

struct TRenderHandover {
    bool Away = false;
};
