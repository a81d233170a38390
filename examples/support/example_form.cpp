/*
 * Initialises the application before creating the form, then fixes its position; the client sizes
 * replace the zero bounds.
 */
#include "example_form.h"

TForm* CreateExampleForm(const char* caption, int clientWidth, int clientHeight) {
    Application->Initialize();
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption(caption);
    form->SetBounds(40, 40, 0, 0);
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(clientHeight);
    return form;
}
