// The lines of a panel's context report that its preview scene shows under its name.
#pragma once
#include <string>

struct TPanelReport;

// The format, the context and the renderer, or that no context could be made.
std::string PreviewSummary(const TPanelReport& report);
