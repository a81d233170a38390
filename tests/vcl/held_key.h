// Holds a key down in this thread's keyboard state, as the system has it while the key is pressed.
#pragma once
#include <windows.h>

struct HeldKey {
    explicit HeldKey(BYTE key) : key(key) {
        GetKeyboardState(saved);
        BYTE state[256];
        GetKeyboardState(state);
        state[key] |= 0x80;
        SetKeyboardState(state);
    }
    ~HeldKey() { SetKeyboardState(saved); }
    BYTE key;
    BYTE saved[256];
};
