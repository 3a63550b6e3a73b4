// contentc [--reference DIR] SOURCE_DIR OUT_DIR: compiles content sources into a content store; with
// --reference it also imports the reference archives of DIR into the technology centre.
#include "compiler.h"
#include "jet/error.h"
#include "sourceerror.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <unistd.h>

namespace {

// Progress on a terminal: one line rewritten in place; elsewhere (a build log) a line a stage.
class ProgressDisplay {
public:
    // Whether stderr is a terminal is decided once; the clock times the whole run for the seconds
    // shown.
    ProgressDisplay() : terminal_(isatty(fileno(stderr))) { clock_.start(); }
    ~ProgressDisplay() { finishLine(); }

    // A new stage name first ends the current line; in a log it also prints the stage name once,
    // and nothing else, so the log gets one line per stage.
    void show(const QString& stage, int done, int total) {
        if (stage != stage_) {
            finishLine();
            stage_ = stage;
            if (!terminal_)
                std::fprintf(stderr, "contentc: %s …\n", qPrintable(stage));
        }
        // On a terminal, redraws are throttled to one per 100 ms, except when done reaches total,
        // so the final count is always shown.
        if (!terminal_ || (done < total && lastShown_.isValid() && lastShown_.elapsed() < 100))
            return;
        lastShown_.start();
        // 64-bit arithmetic keeps done*100 from overflowing, and a zero total shows 100%; 37 of
        // 400 gives 9%.
        const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
        std::fprintf(stderr, "\r%s  %d/%d  %3d%%  %.1f s", qPrintable(stage), done, total, percent,
                     clock_.elapsed() / 1000.0);
        std::fflush(stderr);
        // Marks that the cursor sits on a rewritten line, so finishLine knows to end it with a
        // newline.
        open_ = true;
    }

    void finishLine() {
        if (open_)
            std::fputc('\n', stderr);
        open_ = false;
    }

private:
    bool terminal_;
    bool open_ = false;
    QString stage_;
    QElapsedTimer clock_;
    QElapsedTimer lastShown_;
};

int usage() {
    std::fprintf(stderr, "usage: contentc [--reference DIR] SOURCE_DIR OUT_DIR\n");
    // Exit code 2 marks bad arguments; compilation failures return 1.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Pictures are drawn with Qt's painter; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString referenceDir;
    // --reference is recognised only as the first argument and must be followed by its directory.
    if (!args.isEmpty() && args.first() == QLatin1String("--reference")) {
        if (args.size() < 2)
            return usage();
        args.removeFirst();
        referenceDir = args.takeFirst();
    }
    if (args.size() != 2)
        return usage();
    const QString sourceDir = args[0];
    const QString outDir = args[1];
    try {
        if (referenceDir.isEmpty()) {
            content::Compiler::compileFolder(sourceDir, outDir);
        } else {
            QElapsedTimer clock;
            clock.start();
            ProgressDisplay display;
            const auto result = content::Compiler::compileWithReference(
                sourceDir, referenceDir, outDir,
                [&](const QString& stage, int done, int total) { display.show(stage, done, total); });
            // Ends the progress line before problems are printed, so each problem starts on a
            // fresh line.
            display.finishLine();
            for (const content::ImportProblem& p : result.problems)
                std::fprintf(stderr, "contentc: %s\n", qPrintable(p.toString()));
            std::fprintf(stderr,
                         "contentc: imported %d class libraries (%d namespaces, %d types, %d member pages), %d "
                         "compiler errors, %d clauses in %.1f s (%lld problem(s))\n",
                         result.counts.libraries, result.counts.namespaces, result.counts.types, result.counts.members,
                         result.counts.errors, result.counts.clauses, clock.elapsed() / 1000.0,
                         qlonglong(result.problems.size()));
        }
    } catch (const content::SourceError& e) {
        for (const content::Diagnostic& d : e.diagnostics()) {
            content::Diagnostic shown = d;
            // Diagnostics carry paths relative to the source folder; they are printed joined to
            // it.
            shown.file = QDir(sourceDir).filePath(d.file);
            std::fprintf(stderr, "%s\n", qPrintable(shown.toString()));
        }
        std::fprintf(stderr, "contentc: %lld error(s); %s is unchanged\n", qlonglong(e.diagnostics().size()),
                     qPrintable(outDir));
        return 1;
    } catch (const jet::Error& e) {
        std::fprintf(stderr, "contentc: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contentc: %s\n", e.what());
        return 1;
    }
    return 0;
}
