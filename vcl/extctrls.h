// TPanel: the plain panel with its properties and events published.
#pragma once
#include "vcl/controls.h"

class TPanel : public TCustomPanel {
    RTL_CLASS(TPanel)
public:
    explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};
