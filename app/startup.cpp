#include "startup.h"

#include <QScreen>

#include "companionWindows.h"
#include "dialogs.h"
#include "inputForm.h"
#include "mainMenu.h"
#include "optionsFrm.h"
#include "printPreviewFrm.h"
#include "renderOutputForm.h"
#include "variableForm.h"
#include "windowLayout.h"
#include "windowPlaces.h"

namespace {

void PlaceWindowsApart() {
    const QScreen* screen = inputForm->screen();
    if (!screen) return;
    const TWindowPlaces places =
        FirstPlaces({OuterRect(inputForm), OuterRect(renderOutputForm), OuterRect(variableForm)},
                    screen->availableGeometry());
    inputForm->move(places.formula.topLeft());
    renderOutputForm->move(places.plot.topLeft());
    variableForm->move(places.parameters.topLeft());
}

} // namespace

void CreateWindows() {
    inputForm = new TinputForm();
    SetMainWindow(inputForm);
    printPreviewFrm = new TprintPreviewFrm(inputForm);
    renderOutputForm = new TrenderOutputForm();
    variableForm = new TvariableForm();
    optionsFrm = new ToptionsFrm(renderOutputForm);
    // The preview opens from the plot window's menu, so it belongs to that window, which is made
    // after it.
    printPreviewFrm->setParent(renderOutputForm, printPreviewFrm->windowFlags());
    inputForm->menu->FollowPlotWindow(*renderOutputForm);
    new TCompanionWindows(inputForm, {renderOutputForm, variableForm});
    PlaceWindowsApart();

    inputForm->show();
    renderOutputForm->show();
    variableForm->show();
}

void DestroyWindows() {
    // Each window goes before the window it belongs to, and the plot and parameter windows before
    // the formula window, whose engine they read.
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
