// Writes the form reader fuzzer's seed forms into the directory given as the only argument.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "rtl/form_writer.h"
#include "tests/rtl/form_fixture.h"

namespace {

bool Save(const std::filesystem::path& dir, const char* name, TComponent* form) {
    // Binary mode keeps line ends exactly as the writer produced them.
    std::ofstream out(dir / (std::string(name) + ".txt"), std::ios::binary);
    out << WriteComponentToText(form);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    bool ok = true;

    TFixtureForm sample(nullptr);
    FillSampleForm(&sample);
    // The &= does not short-circuit, so one failed seed leaves the others to be written and still
    // makes the exit code 1.
    ok &= Save(dir, "sample", &sample);

    TFixtureForm defaults(nullptr);
    defaults.SetName("Form1");
    ok &= Save(dir, "defaults", &defaults);

    // As deep as the reader accepts.
    TFixtureForm nested(nullptr);
    nested.SetName("Form1");
    TFixtureComponent* parent = &nested;
    for (int level = 1; level <= 32; ++level) {
        // The form is passed as owner at every level, while the parent is the previous component,
        // which makes the chain.
        auto* child = new TFixtureComponent(&nested);
        child->SetName(String("C" + std::to_string(level)));
        child->SetParentComponent(parent);
        // C1 sits directly in the form and gets no buddy; C2 points to C1, C3 to C2.
        child->SetBuddy(parent == &nested ? nullptr : parent);
        parent = child;
    }
    ok &= Save(dir, "nested", &nested);

    TFixtureForm escapes(nullptr);
    escapes.SetName("Form1");
    std::u16string every;
    // Covers U+0000, the control characters, the quote and some characters past 255.
    for (char16_t c = 0; c < 300; ++c) every += c;
    escapes.SetCaption(String(every + u"''\U0001F600"));
    escapes.Style()->SetName(String(std::u16string(1, char16_t(0xD800)) + u" lone surrogate"));
    // Rounds to the smallest subnormal float; the ratio below is the most negative finite double.
    escapes.SetScale(1e-45f);
    escapes.SetRatio(-1.7976931348623157e308);
    ok &= Save(dir, "escapes", &escapes);

    return ok ? 0 : 1;
}
