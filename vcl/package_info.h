// A package's identity, carried as resources of its module: PACKAGEINFO (RCDATA, one
// "key value..." line each: "kind designtime runtime", "requires NAME...", "contains UNIT...")
// and DESCRIPTION (RCDATA, UTF-8 text, optional). cmake/package_info.rc.in writes both. Every
// word of PACKAGEINFO is a name: parts of letters, digits and '_' joined by '.'.
#pragma once
#include <string>
#include <vector>
#include <windows.h>
#include "rtl/ustring.h"

struct TPackageInfo {
    String Description;
    bool DesignTime = false; // a design host may register its components
    bool RunTime = false;    // an application may load it
    // Module names of the required packages (without ".bpl"), loaded in this order from the
    // package's own folder.
    std::vector<std::string> Requires;
    // The units it contains; a unit that registers components exports UNIT_Register.
    std::vector<std::string> Units;
};

// Reads the module's package information. False, with the fault in words, for a module that has
// none or whose information is malformed (any byte outside a name, a NUL among them): the fault
// names the resource and the line and column, or the byte, where it lies.
bool ReadPackageInfo(HMODULE module, TPackageInfo& info, String& fault);
