/// @file
/// Registered window messages through which a host that does not link the panel (a designer
/// that loads the package) reads a panel's context report. Same process only: the answer is copied
/// into the caller's memory.
///
/// The text:
///
///   UINT message = RegisterWindowMessageA(OpenGLWrelReportMessageName);
///   SendMessageA(panelWindow, message, capacity, reinterpret_cast<LPARAM>(buffer));
///
/// wParam is the buffer's size in bytes, lParam the buffer (either may be 0 to ask the size). The
/// answer is the report's text (UTF-8, as ContextReport().Text()) with its terminating NUL, cut to
/// fit the buffer; the result is the size the whole text needs, or 0 while no creation was
/// reported.
///
/// The same report as data, for a host that acts on it:
///
///   TOpenGLWrelReportData data;
///   UINT message = RegisterWindowMessageA(OpenGLWrelReportDataMessageName);
///   SendMessageA(panelWindow, message, sizeof data, reinterpret_cast<LPARAM>(&data));
///
/// The result is 1 with `data` filled, or 0 (and `data` untouched) while no creation was reported
/// or when wParam is not the size of TOpenGLWrelReportData.
///
/// Asking either turns the collection on for the panel's next creations, so a host that asks
/// before the window exists (through the object's Dispatch) gets the report of its first creation.
/// Windows that are no panel answer 0.
#pragma once
#include "panel/api/context_report.h"

/// The name to register the text message under.
constexpr char OpenGLWrelReportMessageName[] = "OpenGLWrel.ContextReport";
/// The name to register the data message under.
constexpr char OpenGLWrelReportDataMessageName[] = "OpenGLWrel.ContextReportData";

/// What the data message fills: the facts of ContextReport() a host acts on.
struct TOpenGLWrelReportData {
    TOpenGLCreationStage Reached; ///< How far the creation went (ContextCurrent: a context was made).
    bool Software;                ///< The renderer draws in software.
    /// MultiSample was asked and the multisample search found no format, so it was switched off.
    bool MultiSampleSwitchedOff;
    /// Each attribute asked and obtained, indexed by TOpenGLAttribute.
    TOpenGLAttributeOutcome Attributes[kOpenGLAttributeCount];
    char Renderer[128]; ///< GL_RENDERER (UTF-8, cut to fit, NUL-terminated); empty without a context.
    char Summary[256];  ///< ContextReport().Summary() (UTF-8, cut to fit, NUL-terminated).
};
