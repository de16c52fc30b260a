// The decoration base and the dialog view base.
#include "framework/UAdorner.h"

// Defines the runtime class records of the decoration base, its colour fill and the dialog view,
// hands them to the class registry in one call, and makes both default constructors report a
// check.
const os::RuntimeClass TAdorner::kRuntimeClass = os::DeclareClass<TAdorner, TObject>("TAdorner");
const os::RuntimeClass TColorFill::kRuntimeClass = os::DeclareClass<TColorFill, TAdorner>("TColorFill");
const os::RuntimeClass TDialogView::kRuntimeClass = os::DeclareClass<TDialogView, TView>("TDialogView");

void RegisterAdornerClasses()
{
    for (const os::RuntimeClass* cls :
         {&TAdorner::kRuntimeClass, &TColorFill::kRuntimeClass, &TDialogView::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

TAdorner::TAdorner()
{
    ReportAssertion("UAdorner");
}

TDialogView::TDialogView()
{
    ReportAssertion("UAdorner");
}
