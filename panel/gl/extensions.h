// State of the panel's features beyond its published properties. The panel owns one such object,
// made on first use; a panel that uses none of them has none, and behaves exactly as published.
#pragma once

struct TPanelExtensions {
};
