#include "contacts/ui/ContactSide.h"
#include "platform/core/UiTexts.h"
#include "contacts/ui/ContactGrid.h"
#include "contacts/ExactTexts.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/core/Cp1250.h"
#include "platform/core/IoError.h"
#include "platform/grid/StringGrid.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QVariant>
#include <stdexcept>

namespace tessaly {

const ContactSideNames kPersonSide{
    "main_stringgrid", {"snaz", "ssta", "stel", "stek", "sema", "sdo1", "sdo2"},
    "sButton6", "edytujn", "dodajn", "dodaje", "usunn", kPersonFileName,
    "Label3", "Label1", "Label5", "Label38", "Label2", "Label6",
};

const ContactSideNames kCompanySide{
    "main_stringgrid1", {"sfnaz", "sfadr", "sfad2", "sftel", "sfda1", "sfda2", "sfda3"},
    "sButton8", "edytujf", "dodajnf", "dodajef", "usunf", kCompanyFileName,
    "Label7", "Label1", "Label8", "Label39", "Label2", "Label9",
};

namespace {
template <typename T>
T *need(QWidget *form, const char *name)
{
    T *w = form->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        throw std::logic_error(std::string("contact panel control missing: ") + name);
    return w;
}
}  // namespace

ContactSide::ContactSide(QWidget *form, const ContactSideNames &names, const QString &programDir,
                         std::function<void()> recordChanged)
    : form_(form), names_(names), programDir_(programDir), recordChanged_(std::move(recordChanged)),
      grid_(need<StringGrid>(form, names.grid)), add_(need<QAbstractButton>(form, names.add)),
      edit_(need<QAbstractButton>(form, names.edit)), confirmNew_(need<QAbstractButton>(form, names.confirmNew)),
      confirmChanges_(need<QAbstractButton>(form, names.confirmChanges)),
      remove_(need<QAbstractButton>(form, names.remove)), list_(CreateContactList())
{
    for (int i = 0; i < ContactRecord::kFieldCount; ++i) {
        edits_[i] = need<QLineEdit>(form, names.edits[i]);
        // What a field keeps, so nothing typed is cut off unseen.
        edits_[i]->setMaxLength(ContactRecord::kMaxTextChars);
    }

    grid_->setColCount(1);
    grid_->setDefaultColWidth(131);
    grid_->setDefaultRowHeight(18);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    clearContactGrid(*grid_);

    setEditable(false);
    edit_->setEnabled(false);
    confirmNew_->setEnabled(false);
    confirmChanges_->setEnabled(false);
    add_->setEnabled(true);
    remove_->setEnabled(true);
    confirmChanges_->raise();
}

QString ContactSide::filePath() const { return QDir(programDir_).filePath(QString::fromLatin1(names_.fileName)); }

QString ContactSide::languageString(const char *name) const
{
    // Read at the moment of use: the language file may have replaced the caption since.
    const QObject *label = form_->findChild<QObject *>(QString::fromLatin1(name));
    return label ? label->property("text").toString() : QString();
}

void ContactSide::load()
{
    list_ = CreateContactList();
    editing_ = nullptr;
    unreadable_.clear();
    clearContactGrid(*grid_);
    ExactTextNotes notes;
    guarded(form_, [&] {
        try {
            LoadContactList(list_, filePath(), &notes);
        } catch (const IoError &e) {
            // A missing file is an empty list that the first change creates. A file that is
            // there but cannot be read must not be replaced by the little that was read.
            if (e.code() != kFileNotFound)
                unreadable_ = e.text();
            throw;
        }
    });
    // Exact texts that no longer match an entry changed by another program are left out.
    if (!notes.empty())
        Dialogs::instance().message(form_, exactTextNoteLines(notes).join(u'\n'), languageString(names_.messageTitle));
    showList();
}

void ContactSide::showList()
{
    clearContactGrid(*grid_);
    if (!list_.isEmpty())
        fillContactGrid(*grid_, list_);
    if (!contactGridIsEmpty(*grid_))
        gridClick();
}

bool ContactSide::fileReadable()
{
    if (unreadable_.isEmpty())
        return true;
    // Try again: the file may have become readable since (rights mended, a drive back).
    ContactList fresh = CreateContactList();
    try {
        LoadContactList(fresh, filePath());
    } catch (const IoError &e) {
        if (e.code() != kFileNotFound) {
            unreadable_ = e.text();
            Dialogs::instance().message(form_, contactFileUnreadableText(QString::fromLatin1(names_.fileName), unreadable_),
                                        languageString(names_.messageTitle));
            return false;
        }
    }
    unreadable_.clear();
    list_ = std::move(fresh);
    editing_ = nullptr;
    showList();
    return true;
}

QString contactFileUnreadableText(const QString &fileName, const QString &error)
{
    return uiText(UiText::ContactFileUnreadable).arg(fileName, error);
}

QString contactCharacterRefusedText(const QString &character)
{
    return uiText(UiText::ContactCharacterRefused).arg(character);
}

void ContactSide::listChanged()
{
    // Entries keep their places in memory while others join: the chosen one stays chosen.
    const ContactRecord *chosen = selectedContact(*grid_, list_);
    clearContactGrid(*grid_);
    if (!list_.isEmpty())
        fillContactGrid(*grid_, list_);
    selectContactRow(*grid_, list_, chosen);
    if (mode_ == Mode::Browse)
        gridClick();
}

void ContactSide::applyHeading() { grid_->setCell(0, 0, languageString(names_.heading)); }

QString ContactSide::deleteQuestion(const QString &name) const
{
    // A language file of an older version asks without naming the entry.
    const QString text = languageString(names_.deleteQuestionText);
    return text.contains(QLatin1String("%1")) ? text.arg(name) : text;
}

ContactRecord ContactSide::recordFromEdits() const
{
    QStringList texts;
    for (QLineEdit *e : edits_)
        texts.append(e->text());
    return ContactRecord::fromTexts(texts);
}

void ContactSide::showRecord(const ContactRecord *record)
{
    for (int i = 0; i < ContactRecord::kFieldCount; ++i)
        edits_[i]->setText(record ? record->fieldText(i) : QString());
}

void ContactSide::clearEdits()
{
    for (QLineEdit *e : edits_)
        e->clear();
}

void ContactSide::setEditable(bool editable)
{
    for (QLineEdit *e : edits_)
        e->setReadOnly(!editable);
}

bool ContactSide::saveAndRefill(bool refill)
{
    // Never reached while the file is unreadable (the handlers refuse first); kept as the last
    // guard against writing a partial list over it.
    if (!unreadable_.isEmpty())
        return false;
    if (refill)
        clearContactGrid(*grid_);
    const bool saved = guarded(form_, [&] { SaveContactList(list_, filePath()); });
    if (refill && !list_.isEmpty())
        fillContactGrid(*grid_, list_);
    return saved;
}

void ContactSide::gridClick()
{
    if (contactGridIsEmpty(*grid_)) {
        edit_->setEnabled(false);
        return;
    }
    edit_->setEnabled(true);
    showRecord(selectedContact(*grid_, list_));
    if (recordChanged_)
        recordChanged_();
}

void ContactSide::addClick()
{
    if (!fileReadable())
        return;
    confirmNew_->show();
    confirmNew_->setEnabled(true);
    confirmChanges_->hide();
    confirmChanges_->setEnabled(false);
    setEditable(true);
    clearEdits();
    mode_ = Mode::Add;
}

void ContactSide::confirmNewClick()
{
    const QString name = edits_[0]->text();
    if (name.isEmpty()) {
        Dialogs::instance().message(form_, languageString(names_.nameMissingText), languageString(names_.messageTitle));
        clearEdits();
        return;
    }
    if (!fileReadable())
        return;
    if (ContactExists(list_, name)) {
        Dialogs::instance().message(form_, languageString(names_.namePresentText), languageString(names_.messageTitle));
        return;
    }
    const ContactRecord *added = InsertContactSorted(list_, recordFromEdits());
    if (!saveAndRefill(true))
        return;
    // The grid chooses the entry the edits show, so that "Edytuj" and "Usuń" act on it.
    selectContactRow(*grid_, list_, added);
    edit_->setEnabled(true);
    confirmNew_->setEnabled(false);
    confirmChanges_->hide();
    confirmChanges_->setEnabled(false);
    setEditable(false);
    mode_ = Mode::Browse;
    // The edits show the confirmed entry: texts bound to its fields show it too.
    if (recordChanged_)
        recordChanged_();
}

void ContactSide::editClick()
{
    if (!fileReadable())
        return;
    if (contactGridIsEmpty(*grid_))
        return;
    ContactRecord *record = selectedContact(*grid_, list_);
    if (!record)
        return;
    editing_ = record;
    showRecord(record);
    confirmNew_->hide();
    confirmNew_->setEnabled(false);
    confirmChanges_->show();
    confirmChanges_->setEnabled(true);
    setEditable(true);
    mode_ = Mode::Edit;
}

void ContactSide::confirmChangesClick()
{
    // The button is disabled whenever no entry is being edited.
    if (!editing_)
        return;
    const QString name = edits_[0]->text();
    if (name.isEmpty()) {
        Dialogs::instance().message(form_, languageString(names_.nameMissingText), languageString(names_.messageTitle));
        clearEdits();
        return;
    }
    const bool keyChanged = exactContactText(name) != editing_->keyText();
    if (keyChanged && ContactExists(list_, name)) {
        Dialogs::instance().message(form_, languageString(names_.namePresentText), languageString(names_.messageTitle));
        return;
    }
    const ContactRecord record = recordFromEdits();
    if (keyChanged) {
        list_.remove(editing_);
        // The re-keyed entry stays the one being edited, so that confirming again after a
        // failed save writes it instead of touching the removed one.
        editing_ = InsertContactSorted(list_, record);
        if (!saveAndRefill(true))
            return;
    } else {
        ReplaceContact(*editing_, record);
        if (!saveAndRefill(false))
            return;
    }
    selectContactRow(*grid_, list_, editing_);
    confirmNew_->hide();
    confirmNew_->setEnabled(false);
    confirmChanges_->setEnabled(false);
    setEditable(false);
    mode_ = Mode::Browse;
    if (recordChanged_)
        recordChanged_();
}

void ContactSide::removeClick()
{
    if (!fileReadable())
        return;
    if (contactGridIsEmpty(*grid_))
        return;
    const ContactRecord *doomed = selectedContact(*grid_, list_);
    if (!doomed)
        return;
    if (!Dialogs::instance().question(form_, deleteQuestion(doomed->keyText()), languageString(names_.deleteQuestionTitle)))
        return;
    if (doomed == editing_) {
        // The entry under edit is gone: its unconfirmed changes have nothing left to apply to,
        // so the edit ends as if it had been abandoned.
        editing_ = nullptr;
        if (mode_ == Mode::Edit) {
            confirmChanges_->setEnabled(false);
            setEditable(false);
            mode_ = Mode::Browse;
        }
    }
    list_.remove(doomed);
    if (!saveAndRefill(true))
        return;
    if (!list_.isEmpty()) {
        gridClick();
    } else {
        edit_->setEnabled(false);
        clearEdits();
        // The texts bound to this side's fields follow the emptied edits.
        if (recordChanged_)
            recordChanged_();
    }
}
}  // namespace tessaly
