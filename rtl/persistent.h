// Objects that can copy themselves and be streamed.
#pragma once
#include "rtl/object.h"

class TPersistent : public TObject {
    RTL_CLASS(TPersistent)
public:
    // Copies source into this object; EConvertError when neither class knows how.
    virtual void Assign(TPersistent* source);

protected:
    virtual void AssignTo(TPersistent* dest);
};
