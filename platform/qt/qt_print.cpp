// Printing on the Qt backend: the system print dialog on a printer that keeps its choice
// between prints, and a picture printed once per copy, each copy on its own page, scaled
// by the printer's resolution over the screen's. An output file name prints into a PDF.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

#include <memory>

#include "platform/drawing/surface.h"
#include "platform/shell/printing.h"
#include "qt_internal.h"

namespace platform {

namespace {

void apply_setup(QPrinter& printer, const PrintSetup& setup) {
    printer.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!setup.output_file.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(setup.output_file));
    } else if (!setup.printer.empty()) {
        printer.setPrinterName(QString::fromStdString(setup.printer));
    }
    printer.setCopyCount(1);  // the copies are printed as pages of their own
}

int qt_print_dialog(WindowId, PrintSetup& setup) {
    QPrinter printer(QPrinter::HighResolution);
    apply_setup(printer, setup);
    printer.setCopyCount(setup.copies);
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) return 0;
    setup.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    setup.copies = printer.copyCount() > 0 ? printer.copyCount() : 1;
    setup.printer = printer.printerName().toStdString();
    setup.output_file = printer.outputFileName().toStdString();
    setup.raster_capable = 1;  // every Qt print device paints pictures
    return 1;
}

double screen_dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0.0 ? dpi : 96.0;
}

int qt_print_picture(const PrintSetup& setup, const Surface& picture, int width, int height,
                     const std::string& document) {
    QPrinter printer(QPrinter::HighResolution);
    apply_setup(printer, setup);
    printer.setDocName(QString::fromStdString(document));
    const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), width, height,
                       static_cast<qsizetype>(picture.stride) * 4, QImage::Format_RGB32);
    const double scale = printer.resolution() / screen_dpi();
    const QRectF target(0.0, 0.0, width * scale, height * scale);
    QPainter painter;
    if (!painter.begin(&printer)) return PRINT_FAILED;
    for (int copy = 0; copy < setup.copies; ++copy) {
        if (copy > 0 && !printer.newPage()) {
            painter.end();
            return PRINT_FAILED;
        }
        painter.drawImage(target, image);
    }
    return painter.end() ? PRINT_DONE : PRINT_FAILED;
}

}  // namespace

void install_print_hooks(ShellBackend& b) {
    b.print_dialog = qt_print_dialog;
    b.print_picture = qt_print_picture;
}

}  // namespace platform
