// The archive page (tab "Arhiva"): a folder tree, the name filter and the price list of the
// folder's project files with a grand total. The list is computed in the core; the page
// reads the files through it and never loads them into the project.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/length_units.h"
#include "files/archive_files.h"

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTreeView;

namespace trimora {

// The stored value that remembers the archive's folder between program starts.
inline constexpr char kArchiveFolderValue[] = "ArchivePath";

class ArchivePage : public QWidget {
    Q_OBJECT
public:
    using TextFunction = std::function<QString(int)>;
    explicit ArchivePage(TextFunction text, QWidget* parent = nullptr);

    void SetAreaStyle(AreaStyle style) { areaStyle_ = style; }
    // The folder listed; selecting another one in the tree lists it.
    void SetFolder(const QString& folder);
    QString Folder() const { return folder_; }
    QString Filter() const;

    // Prints the list as a text document; set by the main window.
    std::function<void(const RichText& printout)> printList;
    // The date of the printout's first line.
    std::function<QString()> today;

    // Handlers with the controls' names.
    void ListArchive();  // BitBtn17Click
    // Enter (13) or the control character 20 lists with the filter; other keys type.
    bool Edit18KeyPress(QChar key);
    void StringGrid3SetEditText(int column, int row, const QString& text);
    void ArrangeArchiveColumns();
    void PrintArchiveList();  // BitBtn18Click

    // The rows as the grid shows them now, typed prices included.
    std::vector<ArchiveRow> ShownRows() const;
    QString GrandTotal() const;

signals:
    void folderChanged(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillGrid(const ArchiveList& list);
    void UpdateGrandTotal();
    void ShowFolderInTree();

    TextFunction text_;
    AreaStyle areaStyle_ = 1;
    QString folder_;
    std::vector<bool> rowRead_;
    bool filling_ = false;

    QWidget* panArchiveBrowse = nullptr;
    QTreeView* DirectoryListBox1 = nullptr;
    QFileSystemModel* folderModel_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QLabel* Label69 = nullptr;
    QLineEdit* Edit18 = nullptr;
    QLabel* Label70 = nullptr;
    QPushButton* BitBtn18 = nullptr;
    QPushButton* BitBtn17 = nullptr;

    QWidget* panArchiveMain = nullptr;
    QWidget* headings_ = nullptr;
    QLabel* Label62 = nullptr;
    QLabel* Label63 = nullptr;
    QLabel* Label64 = nullptr;
    QLabel* Label65 = nullptr;
    QTableWidget* StringGrid3 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
};

}  // namespace trimora
