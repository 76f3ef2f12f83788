// The More dialog's enabled states by data type, initial-value kind and
// check boxes.
#include "editors/more_properties_dialog.h"
#include "tests/editors/editor_test_support.h"
#include "widgets/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace formwick;
using namespace formwick::test;

class MoreDialogTest : public QObject {
    Q_OBJECT

    static bool on(CDlgMore& d, int id) { return control<QWidget>(&d, id)->isEnabled(); }

private slots:
    // Each row lists, for one line type, whether each of the eight controls in ids is enabled;
    // Fixed enables all eight.
    void eachTypeEnablesItsControls() {
        // alignment, kind, negative, decimals, lookup button, counter, pause, add prefix
        const int ids[] = {kMoreAlignment, kMoreInitialKind, kMoreAllowNegative, kMoreDecimalPlaces,
                           kMoreMatchDisplay, kMoreCounterFile, kMoreAlwaysShowLine, kMoreAddPrefix};
        const struct {
            int type;
            bool on[8];
        } cases[] = {
            {kLineText, {1, 1, 0, 0, 0, 0, 0, 1}},   {kLineAlphaNum, {1, 1, 0, 0, 0, 0, 0, 1}},
            {kLineInteger, {1, 1, 1, 0, 0, 0, 0, 1}}, {kLineReal, {1, 1, 1, 1, 0, 0, 0, 1}},
            {kLineBoolean, {1, 1, 0, 0, 0, 0, 0, 0}}, {kLineLookup, {0, 0, 0, 0, 1, 0, 0, 0}},
            {kLineCounter, {0, 0, 0, 0, 0, 1, 0, 0}}, {kLinePause, {0, 0, 0, 0, 0, 0, 1, 0}},
            {kLineFixed, {1, 1, 1, 1, 1, 1, 1, 1}},
        };
        for (const auto& c : cases) {
            CDlgMore d(1, 1, c.type, CMoreProperties{});
            for (int k = 0; k < 8; ++k)
                QVERIFY2(on(d, ids[k]) == c.on[k], qPrintable(QStringLiteral("type %1 id %2").arg(c.type).arg(ids[k])));
        }
    }

    void prefixRefusesWhatTheCodePageCannotHoldAndSaysSo() {
        CScriptedDialogs dialogs;
        // CScriptedDialogs records the messages the dialog shows, so the refusal can be read back
        // without a real message box.
        CDlgMore d(1, 1, kLineText, CMoreProperties{}, nullptr, &dialogs);
        control<QCheckBox>(&d, kMoreAddPrefix)->click();
        auto* prefix = control<QLineEdit>(&d, kMorePrefix);
        prefix->insert(QStringLiteral("A中B"));
        // The character that the code page cannot hold is dropped and the rest of the text is
        // kept.
        QCOMPARE(prefix->text(), QStringLiteral("AB"));
        // The test lets the event loop run before counting the recorded messages, so exactly one
        // message is found.
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.texts().size(), 1);
        QVERIFY(dialogs.texts()[0].startsWith(QStringLiteral("The character \"中\" cannot be stored here")));
    }

    void kindAndBoxesEnableTheirEdits() {
        CDlgMore d(1, 1, kLineText, CMoreProperties{});
        // Initial kind 0 disables both edits, 1 enables the text only, and 2 enables the text and
        // the variable; properties() reflects the current state without OK.
        QVERIFY(!on(d, kMoreInitialText) && !on(d, kMoreInitialVariable));
        choose(control<QWidget>(&d, kMoreInitialKind), 1);
        QVERIFY(on(d, kMoreInitialText) && !on(d, kMoreInitialVariable));
        choose(control<QWidget>(&d, kMoreInitialKind), 2);
        QVERIFY(on(d, kMoreInitialText) && on(d, kMoreInitialVariable));
        QCOMPARE(d.properties().initialKind, 2);
        // Each check box enables its own edit, which starts disabled with default properties.
        for (auto [box, edit] : {std::pair{kMoreAddPrefix, kMorePrefix}, {kMoreAddSuffix, kMoreSuffix},
                                 {kMoreShowInputMark, kMoreInputMark}}) {
            QVERIFY(!on(d, edit));
            control<QCheckBox>(&d, box)->click();
            QVERIFY(on(d, edit));
        }
        QCOMPARE(d.properties().addSuffix, std::uint8_t(1));
    }
};

QTEST_MAIN(MoreDialogTest)
#include "more_dialog_test.moc"
