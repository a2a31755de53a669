/*
 * Runs the print command. Options are taken out of a copy of the arguments until only the template
 * path is left, and a queue is picked from the installed printers. The card's layout is read from
 * the layout file chosen by the card's width. A MergeJob is built from card, layout, marks and
 * merge entries, given the back, checked, and then drawn page by page through one PrinterPage into
 * a single QPrinter job. Bad arguments exit with 2, and a missing printer, missing layout or file
 * error exits with 1.
 */
#include "BatchBack.h"
#include "BatchCommand.h"
#include "BatchMerge.h"
#include "BatchTemplate.h"

#include "platform/core/IoError.h"
#include "printing/layout/LayoutFile.h"
#include "printing/printer/PrinterCalibration.h"
#include "printing/printer/PrinterPage.h"
#include "printing/page/PageComposer.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>

namespace {
// Returns the value that follows name and removes both from args. When name is absent it returns
// an empty string and leaves ok untouched. When name is the last argument it prints the error,
// sets ok false and returns an empty string.
QString takeOption(QStringList &args, const QString &name, bool *ok)
{
    const int i = args.indexOf(name);
    if (i < 0)
        return {};
    if (i + 1 >= args.size()) {
        batchError(QStringLiteral("%1 needs a value").arg(name));
        *ok = false;
        return {};
    }
    const QString v = args[i + 1];
    args.remove(i, 2);
    return v;
}
}  // namespace

// Prints a template's card on a label sheet, as "Drukuj..." in the preview does, on a printer
// queue with that printer's calibration; a merge prints all its pages in one job. A two-sided
// card (its own back, or --back BACK.wzz) goes as one duplex job, fronts and backs by turns,
// turned about the long edge or as --duplex says.
static BatchCommandRegistration reg(
    "print", {"print TEMPLATE.wzz [--layout NAME] [--printer QUEUE] [--marks] [--margin-marks] [--dir PROGRAMDIR]"
              " [--merge cards|sheets --contacts FILE.{adb,vcf,csv} [--company FILE]] [--strict] [--back BACK.wzz]"
              " [--duplex long|short]",
              [](const QStringList &argsIn) {
                  // Each take call removes what it consumes from this copy, so whatever is left at
                  // the end must be the template path alone.
                  QStringList args = argsIn;
                  bool ok = true;
                  const bool marks = takeFlag(args, QStringLiteral("--marks"));
                  const bool marginMarks = takeFlag(args, QStringLiteral("--margin-marks"));
                  BatchMerge merge;
                  // A nonzero status from the merge or back options is returned as the exit code.
                  if (const int status = takeMergeOptions(args, &merge))
                      return status;
                  BatchBack back;
                  if (const int status = takeBackOptions(args, &back))
                      return status;
                  // All three options are taken before ok is tested, so every option that lacks a
                  // value is reported, not only the first.
                  const QString layoutName = takeOption(args, QStringLiteral("--layout"), &ok);
                  QString queue = takeOption(args, QStringLiteral("--printer"), &ok);
                  QString dir = takeOption(args, QStringLiteral("--dir"), &ok);
                  if (!ok)
                      return 2;
                  if (args.size() != 1) {
                      batchError(QStringLiteral("print needs one template"));
                      return 2;
                  }
                  if (dir.isEmpty())
                      dir = QCoreApplication::applicationDirPath();
                  const QStringList printers = QPrinterInfo::availablePrinterNames();
                  if (queue.isEmpty())
                      queue = QPrinterInfo::defaultPrinterName();
                  // An empty list is checked first. Otherwise an empty queue (no --printer and no
                  // default) would be reported as a missing default printer.
                  if (printers.isEmpty()) {
                      batchError(QStringLiteral("no printer is installed"));
                      return 1;
                  }
                  // Queue names match regardless of case. An empty queue never matches, so it
                  // takes the message that asks for --printer.
                  if (!printers.contains(queue, Qt::CaseInsensitive)) {
                      batchError(queue.isEmpty() ? QStringLiteral("no default printer: name one with --printer")
                                                 : QStringLiteral("no printer named '%1' (installed: %2)")
                                                       .arg(queue, printers.join(QStringLiteral(", "))));
                      return 1;
                  }
                  try {
                      tessaly::Card card;
                      if (!loadSidesForBatch(args[0], card, &back))
                          return 1;
                      const QString layoutPath = QDir(dir).filePath(tessaly::layoutFileNameForCanvas(card.width()));
                      const tessaly::LayoutFile file = tessaly::LayoutFile::load(layoutPath);
                      const QStringList names = file.names();
                      // With no --layout the first block is used, so index starts at 0. A layout
                      // file listing no blocks still fails the range check below. With --layout
                      // the first name equal regardless of case wins: for names ["A4 10", "a4 10"]
                      // and --layout A4 10, index is 0.
                      int index = layoutName.isEmpty() ? 0 : -1;
                      for (int i = 0; i < names.size() && index < 0; ++i)
                          if (names[i].compare(layoutName, Qt::CaseInsensitive) == 0)
                              index = i;
                      if (index < 0 || index >= names.size()) {
                          batchError(QStringLiteral("%1: no layout named '%2'").arg(layoutPath, layoutName));
                          return 1;
                      }
                      const tessaly::SheetLayout layout = tessaly::toPixels(file.layout(index));
                      tessaly::Paper paper;
                      tessaly::applyLayoutPaper(paper, layout);

                      QPrinter printer(QPrinter::HighResolution);
                      printer.setPrinterName(queue);
                      // The calibration is looked up by the name QPrinter reports after
                      // setPrinterName, not by the text given on the command line.
                      tessaly::PrinterPage page(printer, paper, tessaly::calibrationFor(dir, printer.printerName()));
                      // Every page of a merge in the one job.
                      tessaly::MergeJob job(card, layout, tessaly::PageMarks(marks, marginMarks), merge.mode,
                                            std::move(merge.entries));
                      job.setBack(back.printed(), back.flip, paper.size);
                      // Findings are reported before the job opens. A nonzero status (for example
                      // with --strict) returns before anything reaches the printer.
                      if (const int status = reportFindings(job.check(), merge.strict))
                          return status;
                      // A script has no one to turn the stack: the printer prints both sides.
                      if (job.twoSided()) {
                          // Duplex is set on the QPrinter before page.begin() starts the job. A
                          // printer without duplex still gets the job, and only the note is
                          // printed.
                          tessaly::applyPrinterDuplex(printer, back.flip);
                          if (!tessaly::printerCanDuplex(printer))
                              batchError(QStringLiteral("note: '%1' prints one side only; each back comes on a sheet of its own")
                                             .arg(queue));
                      }
                      // Pages go in job order. nextPage() separates them, so no blank page comes
                      // first, and each page is marked as front or back before it is drawn.
                      QPainter &painter = page.begin();
                      for (int i = 0; i < job.pageCount(); ++i) {
                          if (i > 0)
                              page.nextPage();
                          page.setBackPage(job.isBackPage(i));
                          job.drawPage(painter, i);
                      }
                      page.end();
                      // The count is reported only after end() has handed the job to the queue.
                      const int pages = job.pageCount();
                      std::printf("printer queue '%s' took %d %s\n", printer.printerName().toLocal8Bit().constData(),
                                  pages, pages == 1 ? "page" : "pages");
                  } catch (const tessaly::IoError &e) {
                      // IoError and LayoutError both end with status 1, printing only the error's
                      // own text.
                      batchError(e.text());
                      return 1;
                  } catch (const tessaly::LayoutError &e) {
                      batchError(e.text());
                      return 1;
                  }
                  return 0;
              }});
