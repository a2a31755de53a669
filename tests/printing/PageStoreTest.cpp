/*
 * Checks the page store that keeps composed page pictures back to back in one byte stream, with a
 * start offset per page. Adding appends a page and records its offset, pageBytes slices one page
 * out, and page() renders one page at a time into a single cached renderer. Replacing a page
 * rewrites the stream and shifts the offsets after it. A page that would push the stream past
 * capacity is refused with an IoError and nothing changed. Offsets from a file that point outside
 * the stream give empty, invalid pages rather than null.
 */
#include "designer/model/Card.h"
#include "platform/core/IoError.h"
#include "platform/metafile/MetafileRenderer.h"
#include "printing/layout/SheetLayout.h"
#include "printing/page/PageComposer.h"
#include "printing/page/TMetafileList.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace tessaly;

namespace {
// Real page pictures of different lengths: more cells, more records.
QByteArray pageOf(int cells)
{
    Card card(kCard90x50);
    SheetLayout l;
    l.columns = cells;
    l.rows = 1;
    l.cardWidth = 100;
    return composePage(card, l, true, Paper{});
}
}  // namespace

TEST(PageStore, AddsPagesBackToBackAndReadsThemThroughTheCache)
{
    TMetafileList store;
    QSignalSpy listChanged(&store, &TMetafileList::listChanged);
    const QByteArray a = pageOf(1), b = pageOf(3), c = pageOf(2);
    store.add(a);
    store.add(b);
    store.add(c);
    EXPECT_EQ(listChanged.count(), 3);
    EXPECT_EQ(store.count(), 3);
    // Each page starts where the one before ends, so the offsets are 0, len(a) and len(a)+len(b);
    // no end offset is stored, the last page runs to the stream's end.
    EXPECT_EQ(store.offsets(), QList<qint32>({0, qint32(a.size()), qint32(a.size() + b.size())}));
    EXPECT_EQ(store.stream(), a + b + c);
    EXPECT_EQ(store.pageBytes(1), b);

    // Nothing is rendered until page() asks for an index, and the cache holds only the last index
    // read, so reading page 2 moves it from 1 to 2.
    EXPECT_EQ(store.cachedIndex(), -1);
    const MetafileRenderer *second = store.page(1);
    ASSERT_TRUE(second && second->isValid());
    EXPECT_EQ(second->defaultSize(), QSize(1123, 794));
    EXPECT_EQ(store.cachedIndex(), 1);
    EXPECT_EQ(store.page(1), second);  // the same page is not read again
    EXPECT_TRUE(store.page(2)->isValid());
    EXPECT_EQ(store.cachedIndex(), 2);
    // One past the last of three pages and one below the first both give nullptr, not an invalid
    // renderer.
    EXPECT_EQ(store.page(3), nullptr);
    EXPECT_EQ(store.page(-1), nullptr);

    // Clearing drops the stream, the offsets and the cached page, and emits listChanged once more,
    // bringing the count to 4.
    store.clear();
    EXPECT_EQ(listChanged.count(), 4);
    EXPECT_EQ(store.count(), 0);
    EXPECT_TRUE(store.stream().isEmpty());
    EXPECT_EQ(store.cachedIndex(), -1);
    EXPECT_EQ(store.page(0), nullptr);
}

TEST(PageStore, WriteBackShiftsTheFollowingPages)
{
    const QByteArray a = pageOf(1), b = pageOf(2), c = pageOf(3), longer = pageOf(5), shorter = pageOf(0);
    ASSERT_GT(longer.size(), b.size());
    ASSERT_LT(shorter.size(), b.size());
    const struct { const char *what; QByteArray middle; } cases[] = {{"longer", longer}, {"shorter", shorter},
                                                                    {"same", b}};
    for (const auto &k : cases) {
        TMetafileList store;
        for (const QByteArray &p : {a, b, c})
            store.add(p);
        // Page 1 is rendered first so a cached page exists when it is replaced; the single
        // pageChanged carries index 1.
        store.page(1);
        QSignalSpy pageChanged(&store, &TMetafileList::pageChanged);
        store.replace(1, k.middle);
        ASSERT_EQ(pageChanged.count(), 1) << k.what;
        EXPECT_EQ(pageChanged.front().front().toInt(), 1);
        EXPECT_EQ(store.stream(), a + k.middle + c) << k.what;
        EXPECT_EQ(store.offsets(), QList<qint32>({0, qint32(a.size()), qint32(a.size() + k.middle.size())})) << k.what;
        EXPECT_EQ(store.pageBytes(2), c) << k.what;
        EXPECT_EQ(store.pageBytes(1), k.middle) << k.what;
    }
    // The last page simply ends the stream, longer or shorter.
    TMetafileList store;
    store.add(a);
    store.add(b);
    store.replace(1, shorter);
    EXPECT_EQ(store.stream(), a + shorter);
    store.replace(1, longer);
    EXPECT_EQ(store.stream(), a + longer);
}

TEST(PageStore, RefusesAPageThatWouldOverflowItsOffsets)
{
    const QByteArray a = pageOf(1), b = pageOf(2);
    TMetafileList store;
    // One byte short of a and b together: the first page fits and the second would overflow.
    store.setCapacityForTesting(a.size() + b.size() - 1);
    store.add(a);
    QSignalSpy listChanged(&store, &TMetafileList::listChanged);
    try {
        store.add(b);
        FAIL() << "the page was taken";
    } catch (const IoError &e) {
        EXPECT_FALSE(e.text().isEmpty());
    }
    EXPECT_EQ(listChanged.count(), 0);
    EXPECT_EQ(store.count(), 1);
    EXPECT_EQ(store.stream(), a);
    // Doubling the page also exceeds the capacity, and the throw leaves the old stream as it was.
    EXPECT_THROW(store.replace(0, b + b), IoError);
    EXPECT_EQ(store.stream(), a);
    EXPECT_EQ(TMetafileList::kMaxStreamBytes, 2147483647);
}

TEST(PageStore, OffsetsFromAFileThatLeadNowhereDrawNothing)
{
    const QByteArray a = pageOf(1);
    TMetafileList store;
    // 1 << 30 and -5 lie outside the stream, and the last offset equals the stream's length, so
    // pages 1 to 3 slice to nothing while each still gets a renderer.
    store.setContent({0, 1 << 30, -5, qint32(a.size())}, a);
    EXPECT_EQ(store.count(), 4);
    EXPECT_TRUE(store.page(0)->isValid());  // its next offset lies past the end: it runs to the end
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(store.pageBytes(i).isEmpty()) << i;
        ASSERT_NE(store.page(i), nullptr);
        EXPECT_FALSE(store.page(i)->isValid()) << i;
    }
}
