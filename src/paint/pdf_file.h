// A PDF file written through QtGui alone, so that the command-line program can write one
// without any window classes. The file appears under its name only once it is complete; an
// existing file of that name stays as it was until then.
#pragma once

#include <memory>
#include <string>

#include "core/canvas.h"

class QPageLayout;

namespace trimora {

class PdfFile {
public:
    // A4 pages at the given resolution. The document is made in memory; Commit writes it
    // through the safe file replacement (a read-only file is not replaced, a link is written
    // through).
    explicit PdfFile(const std::string& path, int dpi = 300);
    // Pages of the given layout (paper, orientation, margins), such as a printer's.
    PdfFile(const std::string& path, int dpi, const QPageLayout& layout,
            const std::string& title = {});
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    PrintTarget& Target();
    // The document title readers show (the project's name).
    void SetTitle(const std::string& title);
    // Ends an open document and puts the file in place. False when the file could not be
    // written completely; nothing on disk changes then.
    bool Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Programs without a window system (the command line) need a GUI application object for
// fonts before painting text; this makes one on the offscreen platform when none exists.
// Keep the returned object alive while painting.
class HeadlessGui {
public:
    HeadlessGui();
    ~HeadlessGui();
    HeadlessGui(const HeadlessGui&) = delete;
    HeadlessGui& operator=(const HeadlessGui&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace trimora
