#pragma once
#include <QByteArray>
#include <QList>

// A contact record's file bytes built by hand from Windows-1250 field texts, independently of
// the code under test; `fill` goes into the unused bytes of every field.
inline QByteArray recordBytes(const QList<QByteArray> &fields, char fill = 0)
{
    QByteArray out;
    for (int i = 0; i < 7; ++i) {
        const QByteArray t = i < fields.size() ? fields[i] : QByteArray();
        out.append(char(t.size()));
        out.append(t);
        out.append(QByteArray(50 - t.size(), fill));
    }
    return out;
}
