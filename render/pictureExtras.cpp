// The plot window's tools after the view and printing entries of its menu: the locus of extrema,
// leaving out jumps, saving the picture, and the tooltip.

#include <QAction>
#include <QMenu>

#include "errorDisplay.h"
#include "hoverTip.h"
#include "pictureExport.h"
#include "renderOutputForm.h"

// Adds the checkable locus and jump-skipping entries and the save entry to the popup menu after a
// separator, and connects each to its handler. The tooltip is made last; as a child of the window,
// it goes with it.
void TrenderOutputForm::CreatePictureExtras() {
    N4 = PopupMenu1->addSeparator();
    Ortskurve1 = PopupMenu1->addAction(QStringLiteral("Ortskurve der Extrema"));
    Ortskurve1->setCheckable(true);
    Spruengeauslassen1 = PopupMenu1->addAction(QStringLiteral("Sprünge auslassen"));
    Spruengeauslassen1->setCheckable(true);
    Bildspeichern1 = PopupMenu1->addAction(QStringLiteral("Bild speichern …"));

    ConnectHandler(Ortskurve1, &QAction::triggered, this, &TrenderOutputForm::Ortskurve1Click);
    ConnectHandler(Spruengeauslassen1, &QAction::triggered, this,
                   &TrenderOutputForm::Spruengeauslassen1Click);
    ConnectHandler(Bildspeichern1, &QAction::triggered, this, &TrenderOutputForm::Bildspeichern1Click);

    hoverTip_ = new THoverTip(this);
}

void TrenderOutputForm::Ortskurve1Click() {
    // repaint paints at once, so the plot shows the new choice immediately.
    renderer->showExtremaLocus = Ortskurve1->isChecked();
    repaint();
}

void TrenderOutputForm::Spruengeauslassen1Click() {
    renderer->skipJumps = Spruengeauslassen1->isChecked();
    repaint();
}

void TrenderOutputForm::Bildspeichern1Click() {
    // Nothing is saved when the dialog is cancelled. choosePictureFile is a function object, so
    // another chooser can take the dialog's place.
    if (const std::optional<TPictureFile> file = choosePictureFile(this)) SavePicture(*this, *file);
}
