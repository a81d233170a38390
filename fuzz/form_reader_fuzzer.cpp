// Reads arbitrary text into a fixture form, at run time and in design mode. A read error is the
// expected answer to bad text; any other exception, a crash, a leak or undefined behaviour is a
// finding. A text that reads must also write, and what is written must read back to a form that
// writes the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "rtl/exceptions.h"
#include "rtl/form_reader.h"
#include "rtl/form_writer.h"
#include "tests/rtl/form_fixture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterFormFixtureClasses();
    return 0;
}

// Read as an application reads it, and in design mode, where handler names the root lacks and an
// unknown root class are kept for the writer.
void ReadAndWriteBack(const std::string& text, bool designing) {
    TFixtureComponent::LoadedNames.clear();
    TFixtureForm form(nullptr);
    form.SetDesigning(designing);
    try {
        ReadComponentFromText(text, &form);
    } catch (const EReadError&) { return; }
    const std::string written = WriteComponentToText(&form);
    TFixtureForm copy(nullptr);
    copy.SetDesigning(designing);
    ReadComponentFromText(written, &copy);
    if (WriteComponentToText(&copy) != written) {
        std::fprintf(stderr, "form does not read back the same%s:\n%s", designing ? " in design mode" : "",
                     written.c_str());
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadAndWriteBack(text, false);
    ReadAndWriteBack(text, true);
    return 0;
}
