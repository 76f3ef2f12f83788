// The definition's document without windows (a core application only):
// load, save, save as and build with the current file and the unsaved
// mark they leave, refusals that change nothing, the current JSON file
// followed on disk and read again, and the recent files.
#include "shell/definition_document.h"
#include "shell/definition_watcher.h"
#include "shell/settings_file.h"
#include "shell/stored_settings.h"
#include "shell_fixture.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using namespace formwick;
using namespace formwick::test;

class DefinitionDocumentTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<CParameters> definition_;
    std::unique_ptr<CFormwickConfig> config_;
    std::unique_ptr<StoredSettings> settings_;
    std::unique_ptr<DefinitionDocument> doc_;
    // What the document said, in order: "about", "replaced", "state".
    QStringList said_;

    QString path(const QString& name) const { return QDir(folder_->path()).filePath(name); }

    void write_file(const QString& name, const char* text, DefinitionFormat format) {
        CParameters p;
        set_prompt(p, text);
        CollectingSink sink;
        QVERIFY(write_definition(path(name).toStdString(), p, format, sink));
    }

    static std::string json_of(const char* text) {
        CParameters p;
        set_prompt(p, text);
        return json_text(p);
    }

    QString prompt_in(const QString& name) const { return prompt(read_back(path(name))); }

private slots:
    void init() {
        QSettings("Formwick", "Formwick").clear();
        folder_ = std::make_unique<QTemporaryDir>();
        definition_ = std::make_unique<CParameters>();
        config_ = std::make_unique<CFormwickConfig>();
        settings_ = std::make_unique<StoredSettings>(*config_);
        doc_ = std::make_unique<DefinitionDocument>(*definition_, *settings_);
        said_.clear();
        connect(doc_.get(), &DefinitionDocument::aboutToReplace, this, [this] { said_ << "about"; });
        connect(doc_.get(), &DefinitionDocument::replaced, this, [this] { said_ << "replaced"; });
        connect(doc_.get(), &DefinitionDocument::stateChanged, this, [this] { said_ << "state"; });
    }

    void cleanup() { doc_.reset(); }

    // Either format loads and becomes the current file, clean, first among
    // the recent files; the definition is replaced between the two signals.
    // A refused file leaves the definition, the file and the mark alone.
    void load_takes_either_format_and_a_refused_file_changes_nothing() {
        write_file("stock.json", "From JSON", DefinitionFormat::Json);
        write_file("app.HIX", "From HIX", DefinitionFormat::Hix);
        write_text(path("notes.txt"), "not a definition\r\n");
        CollectingSink sink;
        QVERIFY(doc_->load(path("stock.json"), sink));
        QCOMPARE(said_.mid(0, 2), QStringList({"about", "replaced"}));
        QCOMPARE(prompt(*definition_), QStringLiteral("From JSON"));
        QCOMPARE(doc_->file().path, path("stock.json"));
        QCOMPARE(doc_->file().format, DefinitionFormat::Json);
        QVERIFY(!doc_->dirty());
        QCOMPARE(doc_->folder(), folder_->path());

        doc_->set_dirty(true);
        said_.clear();
        QVERIFY(!doc_->load(path("notes.txt"), sink));
        QVERIFY(!sink.messages.empty());
        QVERIFY(said_.isEmpty());
        QCOMPARE(prompt(*definition_), QStringLiteral("From JSON"));
        QCOMPARE(doc_->file().path, path("stock.json"));
        QVERIFY(doc_->dirty());

        QVERIFY(doc_->load(path("app.HIX"), sink));
        QCOMPARE(prompt(*definition_), QStringLiteral("From HIX"));
        QCOMPARE(doc_->file().format, DefinitionFormat::Hix);
        QVERIFY(!doc_->dirty());
        QCOMPARE(doc_->recent_files(), QStringList({path("app.HIX"), path("stock.json")}));
    }

    // Save writes the current file in its own format; Save As moves the
    // document to the new file and format. A write that fails keeps the
    // old file, the current file and the unsaved mark.
    void save_and_save_as_write_where_and_how_the_document_says() {
        CollectingSink sink;
        set_prompt(*definition_, "Unnamed");
        QVERIFY(!doc_->save(sink)); // no file yet
        write_file("stock.json", "Old", DefinitionFormat::Json);
        QVERIFY(doc_->load(path("stock.json"), sink));
        set_prompt(*definition_, "Changed");
        doc_->set_dirty(true);
        QVERIFY(doc_->save(sink));
        QVERIFY(read_text(path("stock.json")) == json_of("Changed"));
        QVERIFY(!doc_->dirty());

        QVERIFY(doc_->save_as(path("copy.HIX"), DefinitionFormat::Hix, sink));
        QCOMPARE(read_text(path("copy.HIX")).front(), ':');
        QCOMPARE(doc_->file().path, path("copy.HIX"));
        QCOMPARE(doc_->file().format, DefinitionFormat::Hix);

        write_text(path("plain"), "a file, not a folder");
        set_prompt(*definition_, "Lost?");
        doc_->set_dirty(true);
        QVERIFY(!doc_->save_as(path("plain/x.fwk.json"), DefinitionFormat::Json, sink));
        QVERIFY(!sink.messages.empty());
        QCOMPARE(doc_->file().path, path("copy.HIX"));
        QVERIFY(doc_->dirty());
        QCOMPARE(prompt_in("copy.HIX"), QStringLiteral("Changed"));
    }

    // Build writes a ".HIX"; whether it saves the work depends on the
    // current file.
    void build_saves_the_work_unless_a_json_file_is_current() {
        struct Case {
            const char* current; // empty: none
            DefinitionFormat format;
            const char* currentAfter;
            bool dirtyAfter;
        };
        const Case cases[] = {
            {"", DefinitionFormat::Json, "built.HIX", false},
            {"old.HIX", DefinitionFormat::Hix, "built.HIX", false},
            {"work.json", DefinitionFormat::Json, "work.json", true},
        };
        for (const Case& c : cases) {
            init();
            CollectingSink sink;
            if (*c.current) {
                write_file(c.current, "Old", c.format);
                QVERIFY(doc_->load(path(c.current), sink));
            }
            set_prompt(*definition_, "Built");
            doc_->set_dirty(true);
            QVERIFY2(doc_->build(path("built.HIX"), sink), c.current);
            QCOMPARE(prompt_in("built.HIX"), QStringLiteral("Built"));
            QCOMPARE(doc_->file().path, path(c.currentAfter));
            QCOMPARE(doc_->dirty(), c.dirtyAfter);
            // A build that cannot be written changes nothing.
            QVERIFY(!doc_->build(path("no/such/folder/x.HIX"), sink));
            QCOMPARE(doc_->file().path, path(c.currentAfter));
        }
    }

    // New: the definition reset, no file, clean, and the old file no
    // longer followed.
    void reset_gives_up_the_file() {
        write_file("stock.json", "Mine", DefinitionFormat::Json);
        CollectingSink sink;
        QVERIFY(doc_->load(path("stock.json"), sink));
        doc_->set_dirty(true);
        said_.clear();
        QSignalSpy onDisk(doc_.get(), &DefinitionDocument::changedOnDisk);
        doc_->reset();
        QCOMPARE(said_.mid(0, 2), QStringList({"about", "replaced"}));
        QCOMPARE(prompt(*definition_), prompt(CParameters()));
        QVERIFY(doc_->file().path.isEmpty());
        QVERIFY(!doc_->dirty());
        write_text(path("stock.json"), json_of("Edited elsewhere"));
        QVERIFY(!onDisk.wait(2 * DefinitionWatcher::kQuietMs + 300));
    }

    // The current JSON file edited elsewhere is reported and read again; a
    // file that does not read keeps the definition; the document's own save
    // is no change. A ".HIX" is not followed.
    void the_current_json_file_is_followed_and_read_again() {
        write_file("live.json", "First", DefinitionFormat::Json);
        CollectingSink sink;
        QVERIFY(doc_->load(path("live.json"), sink));
        QSignalSpy onDisk(doc_.get(), &DefinitionDocument::changedOnDisk);
        write_text(path("live.json"), json_of("Second"));
        QVERIFY(onDisk.wait(20000));
        doc_->set_dirty(true);
        QVERIFY(doc_->reload(sink));
        QCOMPARE(prompt(*definition_), QStringLiteral("Second"));
        QVERIFY(!doc_->dirty());

        write_text(path("live.json"), "{\"format\": \"Formwick application definition\", \"version\": 2, \"forms\": [");
        QVERIFY(onDisk.wait(20000));
        CollectingSink refused;
        QVERIFY(!doc_->reload(refused));
        QVERIFY(!refused.messages.empty());
        QCOMPARE(prompt(*definition_), QStringLiteral("Second"));

        onDisk.clear();
        QVERIFY(doc_->save(sink));
        QVERIFY(!onDisk.wait(2 * DefinitionWatcher::kQuietMs + 300));

        QVERIFY(doc_->save_as(path("live.HIX"), DefinitionFormat::Hix, sink));
        write_file("live.HIX", "Elsewhere", DefinitionFormat::Hix);
        QVERIFY(!onDisk.wait(2 * DefinitionWatcher::kQuietMs + 300));
        QVERIFY(!doc_->reload(sink));
        QCOMPARE(prompt(*definition_), QStringLiteral("Second"));
    }

    void a_gone_recent_file_is_taken_off() {
        write_file("a.json", "A", DefinitionFormat::Json);
        write_file("b.json", "B", DefinitionFormat::Json);
        CollectingSink sink;
        QVERIFY(doc_->load(path("a.json"), sink));
        QVERIFY(doc_->load(path("b.json"), sink));
        QFile::remove(path("a.json"));
        QVERIFY(doc_->still_exists(path("b.json")));
        QVERIFY(!doc_->still_exists(path("a.json")));
        QCOMPARE(doc_->recent_files(), QStringList{path("b.json")});
    }
};

QTEST_GUILESS_MAIN(DefinitionDocumentTest)
#include "definition_document_test.moc"
