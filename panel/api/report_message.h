/// @file
/// A registered window message through which a host that does not link the panel (a designer
/// that loads the package) reads a panel's context report. Same process only: the text is copied
/// into the caller's buffer.
///
///   UINT message = RegisterWindowMessageA(OpenGLWrelReportMessageName);
///   SendMessageA(panelWindow, message, capacity, reinterpret_cast<LPARAM>(buffer));
///
/// wParam is the buffer's size in bytes, lParam the buffer (either may be 0 to ask the size). The
/// answer is the report's text (UTF-8, as ContextReport().Text()) with its terminating NUL, cut to
/// fit the buffer; the result is the size the whole text needs, or 0 while no creation was
/// reported. Asking turns the collection on for the panel's next creations, so a host that asks
/// before the window exists (through the object's Dispatch) gets the report of its first creation.
/// Windows that are no panel answer 0.
#pragma once

/// The name to register the message under.
constexpr char OpenGLWrelReportMessageName[] = "OpenGLWrel.ContextReport";
