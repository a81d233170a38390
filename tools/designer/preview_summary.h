// What a panel's preview scene shows under its name, from its context report's data.
#pragma once
#include <string>

struct TPanelReport;

// The format obtained and the report's one-line summary (context, renderer), or that no context
// could be made.
std::string PreviewSummary(const TPanelReport& report);
