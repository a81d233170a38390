#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "rtl/class_registry.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

#undef RegisterClass // the system header's window-class macro, not the class registry

namespace {

std::vector<std::string> g_events;

class TResourceForm : public TForm {
    RTL_CLASS(TResourceForm)
public:
    using TForm::TForm;
    void FormCreate(TObject*) { g_events.push_back("create with " + std::to_string(ControlCount()) + " control"); }
    void FormDestroy(TObject*) { g_events.push_back("destroy"); }
};

const TMethodEntry ResourceFormMethods[] = {
    PublishedMethod<TNotifyEvent, &TResourceForm::FormCreate, TResourceForm>("FormCreate", &TypeInfo_TNotifyEvent),
    PublishedMethod<TNotifyEvent, &TResourceForm::FormDestroy, TResourceForm>("FormDestroy", &TypeInfo_TNotifyEvent),
};
const TClassInfo TResourceForm::StaticClass = {
    "TResourceForm", &TForm::StaticClass, &CreateInstance<TResourceForm>, nullptr, 0, ResourceFormMethods, 2};

// Its resource form names a property a panel does not have.
class TBrokenForm : public TForm {
    RTL_CLASS(TBrokenForm)
public:
    using TForm::TForm;
    ~TBrokenForm() override { g_events.push_back("broken form freed"); }
};
const TClassInfo TBrokenForm::StaticClass = {"TBrokenForm", &TForm::StaticClass, &CreateInstance<TBrokenForm>};

TEST(Application, AFormThatFailsToLoadIsFreedAndTheErrorReachesTheCaller) {
    g_events.clear();
    TBrokenForm* form = nullptr;
    try {
        Application->CreateForm(form);
        ADD_FAILURE() << "loaded";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message().ToUtf8(), "Line 3, column 5: unknown property 'Colour' of TPanel");
    }
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(g_events, (std::vector<std::string>{"broken form freed"}));
    g_events.clear();
}

struct IdleCloser {
    int idleCalls = 0;
    void Idle(TObject*, bool& done) {
        // Asks for more idle time until the third call, then closes the main form.
        if (++idleCalls == 3) Application->MainForm()->Close();
        done = false;
    }
};

// The one test that runs the application's loop: once it ends, the application is terminated.
TEST(Application, CreateFormLoadsTheFormsResourceAndRunEndsWithTheMainForm) {
    RegisterClass(&TResourceForm::StaticClass);
    TResourceForm* form = nullptr;
    Application->CreateForm(form);
    ASSERT_EQ(Application->MainForm(), form);
    EXPECT_EQ(g_events, (std::vector<std::string>{"create with 1 control"}));
    EXPECT_EQ(form->Caption(), String("From a resource"));
    EXPECT_EQ(form->ClientWidth(), 200);

    IdleCloser closer;
    Application->OnIdle = TIdleEvent::Bind<&IdleCloser::Idle>(&closer);
    Application->Run();
    Application->OnIdle = {};
    EXPECT_EQ(closer.idleCalls, 3);
    EXPECT_TRUE(Application->Terminated());
    // Run freed the application's forms on its way out.
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(g_events, (std::vector<std::string>{"create with 1 control", "destroy"}));
    UnRegisterClass(&TResourceForm::StaticClass);
}

} // namespace
