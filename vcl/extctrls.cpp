/*
 * Joins the panel's republished properties, Color and Font, and its events into one compile-time
 * table, which TPanel's class information points to rather than copies.
 */
#include "vcl/extctrls.h"
#include "vcl/control_props.h"

// A plain panel also stores its colour and font.
static constexpr auto PanelProps = JoinProps(TCustomPanelProps::PublishedAgain(),
                                             std::array<TPropInfo, 2>{TControlProps::Color(), TWinControlProps::Font()},
                                             TCustomPanelProps::EventsPublishedAgain());

const TClassInfo TPanel::StaticClass = {"TPanel", &TCustomPanel::StaticClass, &CreateInstance<TPanel>,
                                        PanelProps.data(), PanelProps.size()};
