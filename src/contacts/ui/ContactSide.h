#pragma once
#include "contacts/ContactList.h"

#include <QString>
#include <array>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace tessaly {
class StringGrid;

// The control and language-string names of one side of the contact panel.
struct ContactSideNames {
    const char *grid;
    std::array<const char *, ContactRecord::kFieldCount> edits;
    const char *add;
    const char *edit;
    const char *confirmNew;
    const char *confirmChanges;
    const char *remove;
    const char *fileName;
    const char *nameMissingText;
    const char *namePresentText;
    const char *deleteQuestionText;
    const char *heading;
    const char *messageTitle;
    const char *deleteQuestionTitle;
};

extern const ContactSideNames kPersonSide;
extern const ContactSideNames kCompanySide;

// The message shown when a change is refused because the side's file could not be read.
QString contactFileUnreadableText(const QString &fileName, const QString &error);
// The message shown when an edit holds a character the contact file cannot store.
QString contactCharacterRefusedText(const QString &character);

// One side of the contact panel: its list, its grid, its seven field edits and buttons, and the
// add / edit / delete behaviour between them. Every confirmed change is saved at once, whole.
class ContactSide {
public:
    enum class Mode { Browse, Add, Edit };

    // Finds the controls by name under the form; throws std::logic_error naming a missing one.
    ContactSide(QWidget *form, const ContactSideNames &names, const QString &programDir,
                std::function<void()> recordChanged);

    ContactList &list() { return list_; }
    Mode mode() const { return mode_; }
    const ContactRecord *entryBeingEdited() const { return editing_; }

    // Start-up: a fresh list, loaded from the side's file, shown in the grid with row 1 chosen.
    // A failed load is shown in the error display; the rest still runs. A missing file gives
    // an empty list; a file that is there but cannot be read leaves the side unable to add,
    // edit or delete (each says why) until a later try reads it, so it is never written over.
    void load();
    // The error text of the file that could not be read, empty when it was read or missing.
    QString unreadableFileError() const { return unreadable_; }
    void applyHeading();
    // Whether the side's file was read at start-up; a side whose file could not be read
    // refuses import, so that saving cannot replace the file with a partial list.
    bool loaded() const { return unreadable_.isEmpty(); }
    QWidget *form() const { return form_; }
    // After entries were added to the list from outside (import): the grid shows the list again
    // and, while the side only browses, the chosen row's entry is shown.
    void listChanged();

    void gridClick();
    void addClick();
    void confirmNewClick();
    void editClick();
    void confirmChangesClick();
    void removeClick();

    // The side's contact file in the program directory.
    QString filePath() const;

private:
    void showList();
    // True when the side's file has been read (or was missing); otherwise tries to read it
    // again, and shows why nothing can change when that fails too.
    bool fileReadable();
    QString languageString(const char *name) const;
    // The delete question, naming the entry.
    QString deleteQuestion(const QString &name) const;
    ContactRecord recordFromEdits() const;
    void showRecord(const ContactRecord *record);
    void clearEdits();
    void setEditable(bool editable);
    // Writes the list; on failure the error is shown and the grid is refilled so that it keeps
    // showing what the list holds. Returns false on failure.
    bool saveAndRefill(bool refill);

    QWidget *form_;
    const ContactSideNames &names_;
    QString programDir_;
    std::function<void()> recordChanged_;
    StringGrid *grid_;
    std::array<QLineEdit *, ContactRecord::kFieldCount> edits_;
    QAbstractButton *add_, *edit_, *confirmNew_, *confirmChanges_, *remove_;

    ContactList list_;
    Mode mode_ = Mode::Browse;
    // Points into list_; cleared before that entry leaves the list.
    ContactRecord *editing_ = nullptr;
    QString unreadable_;
};
}  // namespace tessaly
