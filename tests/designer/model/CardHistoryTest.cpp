#include "designer/model/CardHistory.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// A document with one text and a history over it; each edit is announced and recorded.
struct HistoryFixture {
    CardDocument doc{QSize(340, 192)};
    CardHistory history{doc};
    TKLabel *label() const { return static_cast<TKLabel *>(doc.card().findByName(QStringLiteral("KLabel1"))); }
    HistoryFixture()
    {
        doc.card().insertText(QPoint(10, 10));
        history.clear();
    }
    void moveTo(int left)
    {
        label()->left = left;
        doc.notifyChanged();
        history.flush();
    }
};
}  // namespace

TEST(CardHistory, StepsUndoAndRedo)
{
    HistoryFixture f;
    EXPECT_FALSE(f.history.canUndo());
    f.moveTo(20);
    f.moveTo(30);
    // An announcement that changes nothing (a selection) is no step.
    f.doc.notifyChanged();
    f.history.flush();
    EXPECT_EQ(f.history.undoCount(), 2);

    ASSERT_TRUE(f.history.undo());
    EXPECT_EQ(f.label()->left, 20);
    ASSERT_TRUE(f.history.undo());
    EXPECT_EQ(f.label()->left, 10);
    EXPECT_FALSE(f.history.undo());
    ASSERT_TRUE(f.history.redo());
    EXPECT_EQ(f.label()->left, 20);
    EXPECT_EQ(f.history.redoCount(), 1);
    // A new step after an undo drops what could be redone.
    f.moveTo(50);
    EXPECT_FALSE(f.history.canRedo());
    EXPECT_EQ(f.history.undoCount(), 2);
}

TEST(CardHistory, AnnouncementsBeforeAFlushAreOneStep)
{
    HistoryFixture f;
    f.label()->left = 20;
    f.doc.notifyChanged();
    f.label()->setCaption(QStringLiteral("x"));
    f.doc.notifyChanged();
    f.history.flush();
    EXPECT_EQ(f.history.undoCount(), 1);
}

TEST(CardHistory, KeepsAtMostAHundredSteps)
{
    HistoryFixture f;
    for (int i = 1; i <= CardHistory::kMaxSteps + 20; ++i)
        f.moveTo(10 + i);
    EXPECT_EQ(f.history.undoCount(), CardHistory::kMaxSteps);
    while (f.history.undo()) {
    }
    // The oldest states are gone: the first one left is after 20 steps.
    EXPECT_EQ(f.label()->left, 30);
}

TEST(CardHistory, StepsWithTheSameKeyMergeUntilTheRunBreaks)
{
    HistoryFixture f;
    QString key = QStringLiteral("field:KLabel1");
    f.history.stepKey = [&key] { return key; };
    f.moveTo(11);
    f.moveTo(12);
    f.moveTo(13);
    EXPECT_EQ(f.history.undoCount(), 1);
    key = QStringLiteral("other:KLabel1");
    f.moveTo(14);
    EXPECT_EQ(f.history.undoCount(), 2);
    f.history.breakMerge();
    f.moveTo(15);
    EXPECT_EQ(f.history.undoCount(), 3);
    key.clear();
    f.moveTo(16);
    f.moveTo(17);
    EXPECT_EQ(f.history.undoCount(), 5);
    f.history.undo();
    f.history.undo();
    f.history.undo();
    f.history.undo();
    EXPECT_EQ(f.label()->left, 13);
    f.history.undo();
    EXPECT_EQ(f.label()->left, 10);
}

TEST(CardHistory, DerivedChangesAreNoStepOfTheirOwn)
{
    HistoryFixture f;
    const QString first = f.label()->caption();
    f.label()->setCaption(QStringLiteral("stored"));
    f.doc.notifyChanged();
    f.history.flush();
    ASSERT_EQ(f.history.undoCount(), 1);
    // Binding rewrites the text: no step, and not taken for the user's next one either.
    f.label()->setCaption(QStringLiteral("Anna"));
    f.doc.notifyChangedNotAStep();
    {
        CardDocument::NotAStep guard(f.doc);
        f.label()->left = 11;
        f.doc.notifyChanged();
    }
    f.doc.notifyChanged();
    f.history.flush();
    EXPECT_EQ(f.history.undoCount(), 1);
    f.moveTo(40);
    EXPECT_EQ(f.history.undoCount(), 2);
    f.history.undo();
    EXPECT_EQ(f.label()->left, 11);
    f.history.undo();
    EXPECT_EQ(f.label()->caption(), first);
    // The state as last recorded, with the text binding gave it (the next refresh gives it again).
    f.history.redo();
    EXPECT_EQ(f.label()->caption(), QStringLiteral("Anna"));
    EXPECT_EQ(f.label()->left, 11);
}

TEST(CardHistory, HeldChangesWaitForTheReleaseAndAReplacedCardStartsAfresh)
{
    HistoryFixture f;
    f.history.hold();
    for (int i = 0; i < 30; ++i)
        f.moveTo(10 + i);
    EXPECT_EQ(f.history.undoCount(), 0);
    EXPECT_FALSE(f.history.undo());
    f.history.release();
    EXPECT_EQ(f.history.undoCount(), 1);

    // The new card is where undo stops; it counts as a change until marked clean.
    f.doc.replace(std::make_unique<Card>(QSize(321, 204)));
    EXPECT_EQ(f.history.undoCount(), 0);
    EXPECT_FALSE(f.history.undo());
    EXPECT_EQ(f.doc.card().size(), QSize(321, 204));
    EXPECT_TRUE(f.history.isModified());
    f.history.markClean();
    EXPECT_FALSE(f.history.isModified());
}

TEST(CardHistory, SnapshotsShareUnchangedPictures)
{
    HistoryFixture f;
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(Qt::green);
    TKImage *pic = f.doc.card().insertPicture(Picture::fromImage(img), QPoint(0, 0));
    f.doc.notifyChanged();
    f.history.flush();
    const char *bytes = pic->picture.bytes().constData();
    const QString name = pic->name;  // the element goes with the card an undo replaces
    for (int i = 0; i < 5; ++i)
        f.moveTo(20 + i);
    while (f.history.undo()) {
    }
    f.history.redo();
    auto *again = static_cast<TKImage *>(f.doc.card().findByName(name));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->picture.bytes().constData(), bytes);
    // The present card holds the picture, so the snapshots add nothing for it.
    EXPECT_LT(f.history.memoryBytes(), img.sizeInBytes());

    // A picture with other bytes is a change; the same bytes in a new object are not.
    again->picture = Picture::fromClassData(again->picture.className(), QByteArray(again->picture.bytes()).append('\0').chopped(1));
    f.doc.notifyChanged();
    f.history.flush();
    EXPECT_EQ(f.history.undoCount(), 1);
    img.fill(Qt::red);
    again->picture = Picture::fromImage(img);
    f.doc.notifyChanged();
    f.history.flush();
    EXPECT_EQ(f.history.undoCount(), 2);
}

TEST(CardHistory, CoversBothSidesAndShowsTheSideOfTheStepUndone)
{
    HistoryFixture f;
    f.doc.showSide(CardSide::Back);
    f.history.flush();
    // Showing a side is no step.
    EXPECT_EQ(f.history.undoCount(), 0);
    f.doc.card().insertShape(QPoint(5, 5));
    f.doc.notifyChanged();
    f.history.flush();
    f.doc.showSide(CardSide::Front);
    f.moveTo(40);
    ASSERT_EQ(f.history.undoCount(), 2);

    // A change that is no step, made while the back is shown, leaves the last step the front's.
    f.doc.showSide(CardSide::Back);
    {
        const CardDocument::NotAStep derived(f.doc);
        f.doc.back().elementAt(0)->top = 7;
        f.doc.notifyChanged();
    }
    EXPECT_EQ(f.history.undoCount(), 2);
    ASSERT_TRUE(f.history.undo());
    EXPECT_EQ(f.doc.side(), CardSide::Front);
    EXPECT_EQ(f.label()->left, 10);
    ASSERT_TRUE(f.history.undo());
    EXPECT_EQ(f.doc.side(), CardSide::Back);
    EXPECT_EQ(f.doc.back().count(), 0);
    EXPECT_FALSE(f.doc.twoSided());
    ASSERT_TRUE(f.history.redo());
    EXPECT_EQ(f.doc.side(), CardSide::Back);
    EXPECT_TRUE(f.doc.twoSided());
    ASSERT_TRUE(f.history.redo());
    EXPECT_EQ(f.doc.side(), CardSide::Front);
    EXPECT_EQ(f.label()->left, 40);
}
