/*
 * Assign hands the copy to the source's AssignTo, whose base version throws EConvertError, so a
 * copy needs an override of one or the other.
 */
#include "rtl/persistent.h"
#include "rtl/exceptions.h"

const TClassInfo TPersistent::StaticClass = {"TPersistent", &TObject::StaticClass, nullptr};

void TPersistent::Assign(TPersistent* source) {
    if (!source) throw EConvertError(String("Cannot assign a nil to a ") + String(ClassName()));
    source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) {
    throw EConvertError(String("Cannot assign a ") + String(ClassName()) + String(" to a ") +
                        String(dest ? dest->ClassName() : "nil"));
}
