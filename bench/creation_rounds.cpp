/*
 * Averages the construction time of short-lived windows. Each loop pass owns its window, so it is
 * destroyed after the clock has been read. creations must be above zero, because the total is
 * divided by it.
 */
#include "creation_rounds.h"
#include <memory>
#include <stdexcept>
#include "rounds.h"

double PanelCreationRound(int creations, int size, const TPanelSetup& setup) {
    double total = 0;
    for (int i = 0; i < creations; ++i) {
        const double start = Now();
        auto form = std::make_unique<TPanelForm>(0, 0, size, setup, false);
        form->Panels()[0]->HandleNeeded();
        total += Now() - start;
        // Tested after the time is added, so the check stays out of the figure; the exception
        // abandons the whole round.
        if (form->Inits() != 1) throw std::runtime_error("creation: OnInit did not fire");
    }
    return total / creations;
}

double PlainCreationRound(int creations, int size, const TPlainSteps& steps) {
    double total = 0;
    for (int i = 0; i < creations; ++i) {
        const double start = Now();
        auto plain = std::make_unique<TPlainGLWindow>(0, 0, size, size, steps, false);
        total += Now() - start;
    }
    return total / creations;
}
