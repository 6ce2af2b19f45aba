#include "printPreviewFrm.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "buttonPictures.h"
#include "colors.h"
#include "dialogs.h"
#include "errorDisplay.h"
#include "fonts.h"
#include "pageProgress.h"
#include "previewImage.h"
#include "previewLayout.h"
#include "printJob.h"
#include "windowLayout.h"

TprintPreviewFrm* printPreviewFrm = nullptr;

namespace {

/// A scroll box that reports its changes of size, after it has fitted its contents to the new size.
class TScrollBox : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;

    std::function<void()> onResize;

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        if (onResize) RunHandler(onResize);
    }
};

QPushButton* NewButton(QWidget* parent, const QIcon& picture, const QString& caption, int left, int width) {
    auto* button = new QPushButton(picture, caption, parent);
    button->setIconSize(QSize(16, 16));
    // Enter closes the window; it must not press a button.
    button->setAutoDefault(false);
    PlaceControl(button, left, 7, width, 25);
    return button;
}

/// A rectangle filled with the brush and outlined with the pen; right and bottom lie outside it.
void DrawRectangle(TCanvas& canvas, const TRect& rect) {
    canvas.FillRect(rect);
    canvas.MoveTo(rect.left, rect.top);
    canvas.LineTo(rect.right - 1, rect.top);
    canvas.LineTo(rect.right - 1, rect.bottom - 1);
    canvas.LineTo(rect.left, rect.bottom - 1);
    canvas.LineTo(rect.left, rect.top);
}

} // namespace

TprintPreviewFrm::TprintPreviewFrm(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Druckvorschau"));
    setFont(DefaultFont());
    // The client area of a window 696 × 480 pixels large with a sizeable border.
    resize(688, 453);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken); // lowered outer and raised inner bevel
    Panel1->setFixedHeight(39);
    printBtn = NewButton(Panel1, PrinterPicture(), QStringLiteral("Drucken"), 8, 75);
    printerSetup = NewButton(Panel1, SheetPicture(), QStringLiteral("Druckereinstellungen"), 88, 132);

    // In the button bar, beside the buttons, so that the page keeps its place and size.
    noPrinterNote =
        new QLabel(QStringLiteral("Kein Drucker: die Seite wird als PDF-Datei gespeichert"), Panel1);
    noPrinterNote->move(printerSetup->geometry().right() + 12, 7);
    noPrinterNote->setFixedHeight(25);
    noPrinterNote->adjustSize();

    auto* scrollBox = new TScrollBox(this);
    ScrollBox1 = scrollBox;
    ScrollBox1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ScrollBox1->setLineWidth(2);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setWidgetResizable(true);
    Image1 = new TImage(ScrollBox1);
    ScrollBox1->setWidget(Image1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(ScrollBox1);

    setTabOrder(printBtn, printerSetup);

    ConnectHandler(printBtn, &QPushButton::clicked, this, &TprintPreviewFrm::printBtnClick);
    ConnectHandler(printerSetup, &QPushButton::clicked, this, &TprintPreviewFrm::printerSetupClick);
    scrollBox->onResize = [this] { ScrollBox1Resize(); };

    // Qt's print dialog offers this name for a PDF file, in the current or the home folder.
    printer_.setDocName(QStringLiteral("Korvex"));
    FormCreate();
}

void TprintPreviewFrm::FormCreate() {
    pageDrawer = nullptr;
}

void TprintPreviewFrm::FormShow() {
    ShowPrinterNote();
    LayoutPreview();
}

void TprintPreviewFrm::ShowPrinterNote() {
    // Without a printer Qt writes a PDF file; the user should know before expecting paper.
    noPrinterNote->setVisible(printer_.outputFormat() == QPrinter::PdfFormat);
}

void TprintPreviewFrm::ScrollBox1Resize() {
    // Qt lays out a hidden window too; drawing a page that nobody sees would bind the plot's
    // renderer to the preview image behind the plot window's back. Showing lays the page out.
    if (isVisible()) LayoutPreview();
}

void TprintPreviewFrm::printerSetupClick() {
    if (!PrinterSetupDialog1.Execute(this, printer_, TSetupPurpose::Choose)) return;
    ShowPrinterNote();
    LayoutPreview();
}

void TprintPreviewFrm::printBtnClick() {
    PrintPages(true, this);
}

void TprintPreviewFrm::FormKeyUp(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) close();
}

void TprintPreviewFrm::ShowPreview() {
    enterPressed_ = false;
    exec();
}

void TprintPreviewFrm::ReadPrinterPage() {
    pageInfo = ReadPageInfo(printer_);
}

void TprintPreviewFrm::LayoutPreview() {
    ReadPrinterPage();
    const int32_t width = Image1->width();
    const int32_t height = Image1->height();
    Image1->Picture.SetSize(width, height);
    Image1->update();
    TCanvas& canvas = Image1->Canvas();
    canvas.SetViewportOrigin(QPoint(0, 0));
    canvas.SetBrushColor(QColorToColor(palette().color(QPalette::Window)));
    canvas.FillRect({0, 0, width, height});

    const TPreviewLayout layout = LayoutPage(width, height, pageInfo);
    // An image smaller than its margins has no room for a page.
    if (layout.pageWidth <= 0 || layout.pageHeight <= 0) return;
    canvas.SetBrushColor(clWhite);
    canvas.SetPenColor(clBlack);
    // The page drawer's origin goes to the printable area's corner on the page image.
    canvas.SetViewportOrigin(QPoint(layout.offsetX + kPreviewMargin, layout.offsetY + kPreviewMargin));
    DrawRectangle(canvas, {-layout.offsetX, -layout.offsetY, layout.pageWidth - layout.offsetX,
                           layout.pageHeight - layout.offsetY});
    if (pageDrawer) pageDrawer(canvas, pageInfo, layout.scale, 1);
}

void TprintPreviewFrm::PrintPages(bool askSetup, QWidget* opener) {
    if (askSetup &&
        !PrinterSetupDialog1.Execute(opener ? opener : DialogParent(), printer_, TSetupPurpose::Print))
        return;
    ReadPrinterPage();
    TPrintJob job(printer_, printerCanvas_);
    const TPageProgress progress(QStringLiteral("Die Seite wird gedruckt …"),
                                 opener ? opener : DialogParent());
    try {
        // The job has one page, so it needs no page break: one after the last page would come out
        // as a blank sheet.
        if (pageDrawer) pageDrawer(printerCanvas_, pageInfo, 1.0L, 1);
    } catch (const TPageCancelled&) {
        // The job is dropped as it goes, with the part of the file it wrote.
        return;
    }
    job.End();
}

void TprintPreviewFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunHandler([this] { FormShow(); });
}

void TprintPreviewFrm::keyPressEvent(QKeyEvent* event) {
    // The window closes on the release of Enter, and Escape leaves it open.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: enterPressed_ = true; [[fallthrough]];
    case Qt::Key_Escape: event->accept(); break;
    default: QDialog::keyPressEvent(event);
    }
}

void TprintPreviewFrm::keyReleaseEvent(QKeyEvent* event) {
    // The Enter that chose "Druckvorschau" in a menu comes up in this window: only an Enter pressed
    // here closes it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->isAutoRepeat() || !std::exchange(enterPressed_, false))) return;
    RunHandler([&] { FormKeyUp(event->key()); });
}
