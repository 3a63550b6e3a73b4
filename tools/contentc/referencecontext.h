#pragma once

#include "referencesink.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

namespace content {

class CodeHighlighter;

// What the three parts of the reference import share: the sink that writes the store, the
// highlighter of code, the link targets every part registers (crefs, clause numbers, error codes),
// the problems met and the progress shown.
struct ReferenceContext {
    using Progress = std::function<void(const QString& stage, int done, int total)>;

    ReferenceSink& sink;
    CodeHighlighter* highlighter = nullptr;
    Progress progress;
    QList<ImportProblem> problems;
    QHash<QString, LinkTarget> targets;

    void problem(const QString& archive, const QString& entry, const QString& message) {
        problems.append({archive, entry, message});
    }
    void step(const QString& stage, int done, int total) const {
        if (progress)
            progress(stage, done, total);
    }
    const LinkTarget* target(const QString& key) const {
        const auto it = targets.constFind(key);
        return it == targets.constEnd() ? nullptr : &it.value();
    }
};

} // namespace content
