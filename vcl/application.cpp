// TApplication: the message loop, idle processing and the one place exceptions are reported.
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>
#include "vcl/forms.h"
#include "vcl/tab_order.h"

const TClassInfo TApplication::StaticClass = {"TApplication", &TComponent::StaticClass, nullptr};

// Never freed: windows may still report exceptions while the process ends.
TApplication* Application = new TApplication(nullptr);

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

// The first form becomes the main form before AfterConstruction runs, so code called from there
// already sees it. If that throws, the form is deleted and the exception goes on, so the caller
// must not use the pointer afterwards.
void TApplication::FormCreated(TCustomForm* form) {
    if (!FMainForm) FMainForm = form;
    try {
        form->AfterConstruction();
    } catch (...) {
        // Freeing it also clears the main form (Notification).
        delete form;
        throw;
    }
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Without this, Run could show a form already deleted. Once cleared, the next form created
    // takes the place.
    if (operation == opRemove && component == FMainForm) FMainForm = nullptr;
}

bool TApplication::ProcessMessage() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    if (HandleTabKey(msg)) return true;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {}
}

void TApplication::Terminate() {
    FTerminated = true;
    // Wakes a loop that waits for messages.
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void TApplication::Run() {
    if (FMainForm && !FTerminated) FMainForm->Show();
    while (!FTerminated) {
        if (ProcessMessage()) continue;
        // Idle work starts only when the queue is empty. `done` starts true, so with no handler
        // the loop sleeps until the next message; a handler that sets it false is called again
        // without waiting.
        bool done = true;
        if (OnIdle) {
            try {
                OnIdle(this, done);
            } catch (...) { HandleException(this); }
        }
        if (done && !FTerminated) WaitMessage();
    }
    // Frees owned components from the last to the first. The count is read afresh each time, and
    // the loop relies on each deletion taking the component off the list.
    while (ComponentCount() > 0) {
        TComponent* last = Components(ComponentCount() - 1);
        last->Destroying();
        delete last;
    }
}

namespace {
std::string ClassNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

// "ClassName: message", as the error output names an exception of any kind.
std::string Described(std::exception_ptr raised) {
    try {
        std::rethrow_exception(raised);
    } catch (const std::exception& e) { return ClassNameOf(typeid(e)) + ": " + e.what(); } catch (...) {
        return "Exception: Unknown exception";
    }
}
} // namespace

void TApplication::HandleException(TObject* sender) {
    std::exception_ptr current = std::current_exception();
    if (!current) return;
    if (!OnException) {
        std::fprintf(stderr, "%s\n", Described(current).c_str());
        return;
    }
    // Called where nothing may unwind (window procedures, destructors): a handler that raises in
    // turn is caught here, and both go to the error output.
    try {
        try {
            std::rethrow_exception(current);
        } catch (const Exception& e) { OnException(sender, e); } catch (const std::exception& e) {
            OnException(sender, Exception(String(e.what())));
        } catch (...) { OnException(sender, Exception(String("Unknown exception"))); }
    } catch (...) {
        std::fprintf(stderr, "%s\nOnException raised %s\n", Described(current).c_str(),
                     Described(std::current_exception()).c_str());
    }
}
