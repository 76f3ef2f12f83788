/*
 * Helpers shared by the editor tests to drive Qt controls as a user does and to compare or run
 * definitions. choose and type_into make a list choice or a text edit reach the page the way user
 * input would. with_modal answers a modal dialog from inside its own event loop, and json_of turns
 * a definition into JSON text so two definitions can be compared as strings. build_load_and_run
 * takes a definition through writing, reading back, comparing and a scripted simulated run, and
 * reports the first stage that failed.
 */
#include "tests/editors/editor_test_support.h"
#include "tests/support/files.h"

#include "appfile/definition_file.h"
#include "appfile/definition_json.h"
#include "runtime/app/runtime_entry.h"
#include "runtime/run/presentation_state.h"
#include "simulator/core/runner/key_script.h"
#include "simulator/core/runner/simulated_run.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <fstream>
#include <sstream>

namespace formwick::test {

std::string json_of(const CParameters& definition) {
    std::string text;
    CollectingSink sink;
    // On a failed conversion only a warning is printed and whatever text holds is returned, so a
    // comparison then fails rather than stopping the test.
    if (!definition_to_json(definition, text, sink)) qWarning("definition_to_json failed");
    return text;
}

// open() is expected to block in the modal dialog's event loop, and the timer keeps firing inside
// that loop every 10 ms until a visible modal widget is active, then hands it to drive once.
void with_modal(const std::function<void()>& open, const std::function<void(QWidget*)>& drive) {
    bool driven = false;
    QTimer poll; // stops with this function, so no check outlives it
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Ticks do nothing until a modal is active and visible, and after the first hand-off
        // driven keeps later ticks out.
        if (driven || !modal || !modal->isVisible()) return;
        driven = true;
        poll.stop();
        drive(modal);
    });
    poll.start();
    open();
    if (!driven) qWarning("no modal dialog was opened");
}

void choose(QWidget* list, int index) {
    auto* combo = qobject_cast<QComboBox*>(list);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so it
    // is emitted here for pages that act on it.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void type_into(QWidget* edit, const QString& text) {
    auto* line = qobject_cast<QLineEdit*>(edit);
    // Focus, select all and clear first, so the typed text replaces the old value.
    line->setFocus();
    line->selectAll();
    line->clear();
    // QTest types ASCII only; other text goes in as the user's input would.
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(line, text);
    else
        line->insert(text);
    // Losing the focus is what stores an edit's text.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(line, &out);
}

// Returns an empty string on success, or the failed stage's name with the sink's first message; a
// run failure also appends what the run printed.
std::string build_load_and_run(const CParameters& definition, const std::filesystem::path& folder, const std::string& script) {
    CollectingSink sink;
    auto failed = [&](const std::string& what) { return what + (sink.messages.empty() ? "" : ": " + sink.messages[0]); };
    // The definition is written as Hix to APP.HIX, read back and compared as JSON before it runs,
    // so a lossy save is reported apart from a runtime fault.
    const std::filesystem::path hix = folder / "APP.HIX";
    if (!write_definition(hix, definition, DefinitionFormat::Hix, sink)) return failed("build");
    CParameters loaded;
    if (!read_definition(hix, loaded, sink)) return failed("load");
    if (json_of(loaded) != json_of(definition)) return "the loaded definition differs from the built one";
    KeyScript keys;
    if (!parse_key_script(script, keys, sink)) return failed("key script");
    std::ostringstream out;
    RunOptions options;
    // The simulated RAM disk and output files stay under the given folder, and the run's printed
    // output is caught in out.
    options.ramdisk = folder / "RAM_DISK";
    options.outputDir = folder;
    options.out = &out;
    // The runtime runs the loaded copy, not the definition passed in, while run_simulated feeds it
    // the parsed keys.
    const HeadlessResult result = run_simulated(keys, [&] { runtime_main(loaded); }, options, sink);
    return result.ok ? std::string() : failed("run") + "\n" + out.str();
}

std::string file_text(const std::filesystem::path& path) { return formwick::testing::read_file(path); }

} // namespace formwick::test
