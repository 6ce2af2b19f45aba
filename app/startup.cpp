#include "startup.h"

#include "dialogs.h"
#include "inputForm.h"
#include "optionsFrm.h"
#include "printPreviewFrm.h"
#include "renderOutputForm.h"
#include "variableForm.h"

void CreateWindows() {
    inputForm = new TinputForm();
    SetMainWindow(inputForm);
    printPreviewFrm = new TprintPreviewFrm(inputForm);
    renderOutputForm = new TrenderOutputForm(inputForm);
    variableForm = new TvariableForm(inputForm);
    optionsFrm = new ToptionsFrm(renderOutputForm);
    // The preview opens from the plot window's menu, so it belongs to that window, which is made
    // after it.
    printPreviewFrm->setParent(renderOutputForm, printPreviewFrm->windowFlags());

    inputForm->show();
    renderOutputForm->show();
    variableForm->show();
}

void DestroyWindows() {
    // Each window goes before the window it belongs to.
    delete optionsFrm;
    optionsFrm = nullptr;
    delete variableForm;
    variableForm = nullptr;
    delete printPreviewFrm;
    printPreviewFrm = nullptr;
    delete renderOutputForm;
    renderOutputForm = nullptr;
    delete inputForm;
    inputForm = nullptr;
}
