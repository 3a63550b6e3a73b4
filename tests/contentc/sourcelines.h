#pragma once

#include "contentc/markup.h"

#include <QList>
#include <QString>

// A source text as the numbered lines the renderers take.
inline QList<content::SourceLine> lines(const QString& text) {
    QList<content::SourceLine> list;
    int n = 0;
    for (const QString& line : text.split('\n'))
        list.append({++n, line});
    return list;
}
