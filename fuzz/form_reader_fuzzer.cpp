// Reads arbitrary text into a fixture form. A read error is the expected answer to bad text; any other
// exception, a crash, a leak or undefined behaviour is a finding. A text that reads must also write,
// and what is written must read back to a form that writes the same text.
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TFixtureComponent::LoadedNames.clear();
    TFixtureForm form(nullptr);
    try {
        ReadComponentFromText(text, &form);
    } catch (const EReadError&) { return 0; }
    const std::string written = WriteComponentToText(&form);
    TFixtureForm copy(nullptr);
    ReadComponentFromText(written, &copy);
    if (WriteComponentToText(&copy) != written) {
        std::fprintf(stderr, "form does not read back the same:\n%s", written.c_str());
        std::abort();
    }
    return 0;
}
