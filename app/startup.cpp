#include "startup.h"

#include "inputForm.h"
#include "optionsFrm.h"
#include "printPreviewFrm.h"
#include "renderOutputForm.h"
#include "variableForm.h"

void CreateWindows() {
    inputForm = new TinputForm();
    printPreviewFrm = new TprintPreviewFrm();
    renderOutputForm = new TrenderOutputForm();
    variableForm = new TvariableForm();
    optionsFrm = new ToptionsFrm();

    inputForm->show();
    renderOutputForm->show();
    variableForm->show();
}

void DestroyWindows() {
    delete optionsFrm;
    optionsFrm = nullptr;
    delete variableForm;
    variableForm = nullptr;
    delete renderOutputForm;
    renderOutputForm = nullptr;
    delete printPreviewFrm;
    printPreviewFrm = nullptr;
    delete inputForm;
    inputForm = nullptr;
}
