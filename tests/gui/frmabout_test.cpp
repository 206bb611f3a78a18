#include "about/frmabout.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/form1.h"
#include "guitest.h"
#include "runtime/application.h"
#include "runtime/core/filelookup.h"
#include "runtime/core/registry/registryfile.h"
#include "runtime/forms.h"
#include "runtime/programstart.h"
#include "tests/casename.h"
#include "tests/fixtures.h"

namespace {

namespace fs = std::filesystem;
using testing_support::makeExecutable;
using testing_support::RecordingRegistry;
using testing_support::regFile;
using testing_support::ScopedEnvironment;
using testing_support::TempFolder;

const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");
const QString kDescription = QStringLiteral(
    "A useful program that calculates the speed, time taken, distance an object has travelled "
    "using only two. For example: A bus was travelling at 60 Mph. How far did it go in 7 hours? "
    "Bellomir Convert works all that out too.");

// The texts that Form_Load writes, as they stand at one moment.
struct LoadedTexts {
    QString caption;
    QString title;
    QString version;

    friend bool operator==(const LoadedTexts&, const LoadedTexts&) = default;
};

void PrintTo(const LoadedTexts& t, std::ostream* os) {
    *os << '{' << t.caption.toStdString() << " | " << t.title.toStdString() << " | "
        << t.version.toStdString() << '}';
}

LoadedTexts textsOf(const QWidget& about) {
    return {about.windowTitle(), about.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
            about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text()};
}

const LoadedTexts kLoaded{QStringLiteral("About Corvane Calculator"),
                          QStringLiteral("Corvane Calculator"), QStringLiteral("Version 1.0.0")};

// ---- The window on its own, over a registry file and a program start that records ----------

class AboutWindow : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // tools/ holds the tool, plain/ a tool that may not be run, prog/ another program.
        makeExecutable(folder.write("tools/MSINFO32.EXE", "#!/bin/sh\n"));
        folder.write("plain/MSINFO32.EXE", "#!/bin/sh\n");
        makeExecutable(folder.write("prog/run", "#!/bin/sh\n"));
        load("");
    }

    void TearDown() override {
        window.reset();
        GuiTest::TearDown();
    }

    // Loads a new window whose registry holds the given lines, with "{tmp}" standing for the
    // test's folder; each start is recorded and fails, as the run time's would, unless the path
    // names a file that may be run.
    void load(const std::string& registryLines) {
        window.reset();
        const std::string lines =
            folder.expand(registryLines, TempFolder::PathForm::InRegistryText);
        registry.emplace(folder.write("test.reg", regFile(lines)));
        load(frmAbout::Outside{registry->functions(), corvane::fileLookup,
                               [this](std::string_view path) { recordStart(path); }});
    }

    void load(frmAbout::Outside outside) {
        window = std::make_unique<frmAbout>(std::move(outside));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void recordStart(std::string_view path) {
        started.emplace_back(path);
        const std::optional<fs::path> file = corvane::pathFromText(path);
        std::error_code error;
        if (!file.has_value() || !fs::is_regular_file(*file, error) ||
            (fs::status(*file, error).permissions() & fs::perms::owner_exec) == fs::perms::none) {
            throw forms::Error("cannot be started");
        }
    }

    [[nodiscard]] std::string inFolder(const std::string& path) const {
        return folder.path().string() + path;
    }

    QPushButton* button(const char* name) { return child<QPushButton>(window.get(), name); }

    TempFolder folder;
    std::optional<RecordingRegistry> registry;
    std::vector<std::string> started;
    std::unique_ptr<frmAbout> window;
};

TEST_F(AboutWindow, LoadSetsCaptionVersionAndTitleAndKeepsTheStoredTexts) {
    EXPECT_EQ(textsOf(*window), kLoaded);
    EXPECT_EQ(child<QLabel>(window.get(), "lblDescription")->text(), kDescription);
    EXPECT_EQ(child<QLabel>(window.get(), "lblDisclaimer")->text(), QString());
    EXPECT_EQ(button("cmdOK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(button("cmdSysInfo")->text(), QStringLiteral("&System Info..."));
}

TEST_F(AboutWindow, IsAFixedDialogAtItsStoredPlaceWithoutMinMaxOrTaskbarEntry) {
    EXPECT_EQ(window->geometry(), QRect(156, 129, 382, 237));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog) << "a dialog has no taskbar entry";
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(AboutWindow, ShowsItsPictureInsideTheBorderAndTheEtchedRuleInItsColours) {
    auto* picture = child<QLabel>(window.get(), "picIcon");
    EXPECT_EQ(picture->pixmap().size(), QSize(31, 29));
    EXPECT_EQ(picture->contentsRect().size(), QSize(31, 29));

    const QImage shot = window->grab().toImage();
    for (const int x : {8, 200, 375}) {
        EXPECT_EQ(shot.pixelColor(x, 163), QColor(128, 128, 128)) << x;
        EXPECT_EQ(shot.pixelColor(x, 164), QColor(255, 255, 255)) << x;
        EXPECT_EQ(shot.pixelColor(x, 165), QColor(255, 255, 255)) << x;
    }
    EXPECT_NE(shot.pixelColor(6, 164), QColor(255, 255, 255)) << "the white line starts later";
}

// At the program's font every caption fits its control, the wrapped ones included.
TEST_F(AboutWindow, EveryCaptionFitsItsControl) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QRect room = label->contentsRect();
        const QRect needed =
            QFontMetrics(label->font())
                .boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, label->text());
        EXPECT_TRUE(room.contains(needed)) << label->objectName().toStdString();
    }
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        QStyleOptionButton option;
        option.initFrom(b);
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const int needed = QFontMetrics(b->font()).horizontalAdvance(b->text().remove('&'));
        EXPECT_LE(needed, room.width()) << b->objectName().toStdString();
    }
}

TEST_F(AboutWindow, FocusStartsOnOkAndCyclesThroughThePictureAndSystemInfo) {
    expectFocusCycle(window.get(), {"cmdOK", "picIcon", "cmdSysInfo"});
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    int tabsFirst;        // from OK
    const char* pressed;  // the button that the key presses
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class AboutKeys : public AboutWindow, public testing::WithParamInterface<KeyCase> {};

// Return and Enter press the focused button; away from the buttons they press OK, the default.
// OK unloads the window; System Info, with no tool in the registry, says so and leaves it open.
TEST_P(AboutKeys, PressTheFocusedButtonOrElseOk) {
    const KeyCase& c = GetParam();
    const bool ok = QLatin1String(c.pressed) == QLatin1String("cmdOK");
    QSignalSpy okClicks(button("cmdOK"), &QPushButton::clicked);
    QSignalSpy sysInfoClicks(button("cmdSysInfo"), &QPushButton::clicked);
    QWidget* focus = focusAfterTabs(window.get(), c.tabsFirst);
    const Qt::KeyboardModifiers modifiers =
        c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(focus, c.key, modifiers);
    EXPECT_EQ(okClicks.count(), ok ? 1 : 0);
    EXPECT_EQ(sysInfoClicks.count(), ok ? 0 : 1);
    EXPECT_EQ(window->isVisible(), !ok);
    EXPECT_EQ(takeMessages(), ok ? QStringList{} : QStringList{kUnavailable});
    EXPECT_TRUE(started.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AboutKeys,
    testing::Values(KeyCase{"ReturnOnOk", Qt::Key_Return, 0, "cmdOK"},
                    KeyCase{"EnterOnOk", Qt::Key_Enter, 0, "cmdOK"},
                    KeyCase{"EnterOnThePicture", Qt::Key_Enter, 1, "cmdOK"},
                    KeyCase{"ReturnOnThePicture", Qt::Key_Return, 1, "cmdOK"},
                    KeyCase{"ReturnOnSystemInfo", Qt::Key_Return, 2, "cmdSysInfo"},
                    KeyCase{"EnterOnSystemInfo", Qt::Key_Enter, 2, "cmdSysInfo"},
                    KeyCase{"EscapeOnOk", Qt::Key_Escape, 0, "cmdOK"},
                    KeyCase{"EscapeOnSystemInfo", Qt::Key_Escape, 2, "cmdOK"}),
    CaseName{});

TEST_F(AboutWindow, OkUnloadsTheWindow) {
    click(button("cmdOK"));
    EXPECT_FALSE(window->isVisible());
}

// ---- System Info ---------------------------------------------------------------------------

struct LaunchCase {
    const char* name;
    const char* registryLines;         // "{tmp}" is the test's folder
    std::vector<std::string> started;  // paths below the test's folder, or "" for an empty path
    bool unavailable;
    bool secondValueRead;
};

void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class SystemInfo : public AboutWindow, public testing::WithParamInterface<LaunchCase> {};

TEST_P(SystemInfo, StartsTheToolOrSaysItIsUnavailableAndTheWindowStaysAsItWas) {
    const LaunchCase& c = GetParam();
    load(c.registryLines);
    click(button("cmdSysInfo"));

    std::vector<std::string> expected;
    for (const std::string& path : c.started) {
        expected.push_back(path.empty() ? path : inFolder(path));
    }
    EXPECT_EQ(started, expected);
    EXPECT_EQ(takeMessages(), c.unavailable ? QStringList{kUnavailable} : QStringList{});
    EXPECT_EQ(registry->opened.size(), c.secondValueRead ? 2U : 1U);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(textsOf(*window), kLoaded);
}

const char* const kPathKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n";
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemInfo,
    testing::Values(LaunchCase{"PathValueStartedAtOnce",
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
                               "\"PATH\"=\"{tmp}/prog/run\"\n",
                               {"/prog/run"},
                               false,
                               false},
                    LaunchCase{"FolderValueStartsTheToolInIt",
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n"
                               "\"MSINFO\"=\"{tmp}/tools\"\n",
                               {"/tools\\MSINFO32.EXE"},
                               false,
                               true},
                    LaunchCase{"NoRegistryValues", "", {}, true, true},
                    LaunchCase{"FolderWithoutTheTool",
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n"
                               "\"MSINFO\"=\"{tmp}/prog\"\n",
                               {},
                               true,
                               true},
                    LaunchCase{"PathValueNamesNoFile",
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
                               "\"PATH\"=\"{tmp}/none\"\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n"
                               "\"MSINFO\"=\"{tmp}/tools\"\n",
                               {"/none"},
                               true,
                               false},
                    LaunchCase{"EmptyPathValue",
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
                               "\"PATH\"=\"\"\n",
                               {""},
                               true,
                               false},
                    LaunchCase{"ToolFoundButNotStartable",
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n"
                               "\"MSINFO\"=\"{tmp}/plain\"\n",
                               {"/plain\\MSINFO32.EXE"},
                               true,
                               true},
                    LaunchCase{"ReaderErrorInTheFirstLookup",
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
                               "\"PATH\"=hex(1):\n",
                               {},
                               true,
                               false}),
    CaseName{});

struct EightBitCase {
    const char* name;
    const char* registryLines;  // after the REGEDIT4 header; "{tmp}" is the test's folder
    const char* tool;           // below the folder "caf\xE9" and its namesake
};

void PrintTo(const EightBitCase& c, std::ostream* os) { *os << c.name; }

class SystemInfoEightBit : public AboutWindow, public testing::WithParamInterface<EightBitCase> {};

// A REGEDIT4 file is 8-bit text, in whatever code page wrote it: the path's bytes, which need not
// be UTF-8, name the tool that the lookup finds and that starts, never a namesake whose name is
// their reading as UTF-8.
TEST_P(SystemInfoEightBit, StartsExactlyTheToolThatTheBytesName) {
    const fs::path ran = folder.path() / "ran";
    const fs::path namesakeRan = folder.path() / "namesake ran";
    const auto tool = [](const fs::path& report) {
        return "#!/bin/sh\nprintf x > '" + report.string() + "'\n";
    };
    makeExecutable(folder.write(fs::path("caf\xE9") / GetParam().tool, tool(ran)));
    makeExecutable(folder.write(fs::path("caf\xEF\xBF\xBD") / GetParam().tool, tool(namesakeRan)));
    registry.emplace(folder.write(
        "8bit.reg", "REGEDIT4\r\n\r\n" + folder.expand(GetParam().registryLines,
                                                       TempFolder::PathForm::InRegistryText)));
    load(frmAbout::Outside{registry->functions(), corvane::fileLookup, forms::startProgram});

    click(button("cmdSysInfo"));

    EXPECT_TRUE(takeMessages().isEmpty());
    for (int waited = 0; waited < 5000 && !fs::exists(ran); waited += 20) {
        QTest::qWait(20);
    }
    EXPECT_TRUE(fs::exists(ran)) << "the tool did not run";
    QTest::qWait(200);  // time enough for another to show
    EXPECT_FALSE(fs::exists(namesakeRan));
}

INSTANTIATE_TEST_SUITE_P(
    Regedit4, SystemInfoEightBit,
    testing::Values(
        EightBitCase{"PathValue",
                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n"
                     "\"PATH\"=\"{tmp}/caf\xE9/tool\"\r\n",
                     "tool"},
        EightBitCase{"FolderValue",
                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\r\n"
                     "\"MSINFO\"=\"{tmp}/caf\xE9\"\r\n",
                     "MSINFO32.EXE"}),
    CaseName{});

TEST_F(AboutWindow, TwoPressesStartTwoCopies) {
    load(std::string(kPathKey) + "\"PATH\"=\"{tmp}/prog/run\"\n");
    click(button("cmdSysInfo"));
    click(button("cmdSysInfo"));
    EXPECT_EQ(started, (std::vector<std::string>{inFolder("/prog/run"), inFolder("/prog/run")}));
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(registry->closed.size(), 2U) << "each press reads the registry afresh";
}

struct Thrower {
    const char* name;
    bool fromRegistry;  // or else from the program start
};

void PrintTo(const Thrower& c, std::ostream* os) { *os << c.name; }

class ErrorOfAnyKind : public AboutWindow, public testing::WithParamInterface<Thrower> {};

// Not every error derives from std::exception; the launcher's trap still catches it.
TEST_P(ErrorOfAnyKind, SaysTheToolIsUnavailable) {
    struct Foreign {};
    const auto raise = [](auto...) -> corvane::registry::Status { throw Foreign{}; };
    load(std::string(kPathKey) + "\"PATH\"=\"{tmp}/prog/run\"\n");
    load(frmAbout::Outside{GetParam().fromRegistry
                               ? corvane::registry::Functions{raise, raise, raise}
                               : registry->functions(),
                           corvane::fileLookup, [this](std::string_view path) {
                               started.emplace_back(path);
                               throw Foreign{};
                           }});
    click(button("cmdSysInfo"));
    EXPECT_EQ(takeMessages(), QStringList{kUnavailable});
    EXPECT_EQ(started.size(), GetParam().fromRegistry ? 0U : 1U);
    EXPECT_TRUE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Sources, ErrorOfAnyKind,
                         testing::Values(Thrower{"FromTheRegistry", true},
                                         Thrower{"FromTheProgramStart", false}),
                         CaseName{});

TEST_F(AboutWindow, ARegistryThatCannotBeBoundSaysItIsUnavailable) {
    const auto unbound = [](auto...) -> corvane::registry::Status {
        throw corvane::registry::RegistryError("cannot bind");
    };
    load(frmAbout::Outside{{unbound, unbound, unbound},
                           corvane::fileLookup,
                           [this](std::string_view path) { recordStart(path); }});
    click(button("cmdSysInfo"));
    EXPECT_EQ(takeMessages(), QStringList{kUnavailable});
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(window->isVisible());
}

// Standard error, sent to a file for the life of the fixture, so that a test can read what the
// program wrote there.
class CapturedStandardError {
public:
    CapturedStandardError() : m_saved(dup(STDERR_FILENO)) {
        const int file = creat(m_file.c_str(), 0600);
        EXPECT_GE(file, 0);
        flush();
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~CapturedStandardError() {
        flush();
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    CapturedStandardError(const CapturedStandardError&) = delete;
    CapturedStandardError& operator=(const CapturedStandardError&) = delete;
    CapturedStandardError(CapturedStandardError&&) = delete;
    CapturedStandardError& operator=(CapturedStandardError&&) = delete;

    // The lines that the program wrote under its own name; the toolkit's own notices, which it
    // writes without one, are left out.
    [[nodiscard]] std::string programLines() const {
        flush();
        const std::string prefix =
            QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString() + ": ";
        std::ifstream in(m_file, std::ios::binary);
        std::string lines;
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with(prefix)) {
                lines += line + '\n';
            }
        }
        return lines;
    }

private:
    // Standard error writes through at once; this only makes sure of it.
    static void flush() { EXPECT_EQ(std::fflush(stderr), 0); }

    TempFolder m_folder{"corvane-stderr"};
    fs::path m_file = m_folder.path() / "stderr.txt";
    int m_saved;
};

// The box says only that the tool is unavailable; standard error names the file and the line,
// once for each press, which reads the file once. A line break or an escape in the file's name
// stays on that one line, escaped, and reaches the terminal as text.
TEST_F(AboutWindow, ARegistryFileThatCannotBeUsedIsNamedOnStandardErrorAtEachPress) {
    const fs::path file =
        folder.write("broken\n\x1b[2J.reg", regFile("[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"C:\\x\"\n"));
    corvane::registry::MemoryRegistry bound;
    int loads = 0;
    load(frmAbout::Outside{
        corvane::registry::bindOnFirstUse([&] {
            ++loads;
            bound = corvane::registry::loadRegistryFile(file, forms::writeDiagnostic);
            return bound.functions();
        }),
        corvane::fileLookup, [this](std::string_view path) { recordStart(path); }});
    const CapturedStandardError captured;
    click(button("cmdSysInfo"));
    click(button("cmdSysInfo"));

    EXPECT_EQ(takeMessages(), (QStringList{kUnavailable, kUnavailable}));
    EXPECT_EQ(loads, 2);
    const std::string line =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString() + ": " +
        (folder.path() / R"(broken\n\x1b[2J.reg)").string() +
        R"(: line 4: a backslash in a text must be written \\, and a quote \")" + "\n";
    EXPECT_EQ(captured.programLines(), line + line);
}

// ---- From the main window ------------------------------------------------------------------

// Once the time allowed has passed without the fixture going first, opens a pipe for writing and
// closes it again, over and over until the fixture goes: every reader blocked in opening the
// pipe is then let go.
class LateWriter {
public:
    LateWriter(fs::path pipe, std::chrono::seconds allowed)
        : m_thread([this, pipe = std::move(pipe), allowed] {
              std::unique_lock lock(m_mutex);
              if (m_gone.wait_for(lock, allowed, [this] { return m_done; })) {
                  return;
              }
              do {
                  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open() has no other form.
                  const int descriptor = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
                  if (descriptor >= 0) {
                      ::close(descriptor);
                  }
              } while (
                  !m_gone.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_done; }));
          }) {}
    ~LateWriter() {
        {
            const std::scoped_lock lock(m_mutex);
            m_done = true;
        }
        m_gone.notify_all();
        m_thread.join();
    }
    LateWriter(const LateWriter&) = delete;
    LateWriter& operator=(const LateWriter&) = delete;
    LateWriter(LateWriter&&) = delete;
    LateWriter& operator=(LateWriter&&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_gone;
    bool m_done = false;
    std::thread m_thread;  // last, so that it starts after the members that it uses
};

// Presses F1 in the main window. When the About window that it opens is shown, its texts at
// that moment are recorded and `whileOpen` runs in its modal loop; the window is closed after,
// if `whileOpen` left it open.
class AboutFromMainWindow : public GuiTest {
protected:
    struct Seen {
        LoadedTexts texts;
        bool modal = false;
        bool overMainWindow = false;
    };

    std::optional<Seen> pressF1(const std::function<void(frmAbout&)>& whileOpen = {}) {
        std::optional<Seen> seen;
        ShowWatcher watcher([&](frmAbout& about) {
            if (seen.has_value()) {
                return;
            }
            seen = Seen{textsOf(about), false, about.parentWidget() == &mainWindow()};
            QTimer::singleShot(0, &about, [&seen, &about, whileOpen] {
                seen->modal = QApplication::activeModalWidget() == &about;
                if (whileOpen) {
                    whileOpen(about);
                }
                if (about.isVisible()) {
                    about.close();
                }
            });
        });
        mainWindow().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
        QTest::keyClick(&mainWindow(), Qt::Key_F1);
        return seen;
    }

    class ShowWatcher : public QObject {
    public:
        explicit ShowWatcher(std::function<void(frmAbout&)> onShow) : m_onShow(std::move(onShow)) {
            QCoreApplication::instance()->installEventFilter(this);
        }
        ~ShowWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }
        ShowWatcher(const ShowWatcher&) = delete;
        ShowWatcher& operator=(const ShowWatcher&) = delete;
        ShowWatcher(ShowWatcher&&) = delete;
        ShowWatcher& operator=(ShowWatcher&&) = delete;

        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::Show) {
                if (auto* about = qobject_cast<frmAbout*>(object); about != nullptr) {
                    m_onShow(*about);
                }
            }
            return false;
        }

    private:
        std::function<void(frmAbout&)> m_onShow;
    };
};

TEST_F(AboutFromMainWindow, F1OpensItModalOverTheMainWindowWithItsTextsLoaded) {
    const QString mainCaption = mainWindow().windowTitle();
    const std::optional<Seen> seen = pressF1();
    ASSERT_TRUE(seen.has_value()) << "no About window was shown";
    EXPECT_EQ(seen->texts, kLoaded) << "the texts are set before the window shows";
    EXPECT_TRUE(seen->modal);
    EXPECT_TRUE(seen->overMainWindow);
    EXPECT_TRUE(visibleWindows<frmAbout>().isEmpty());
    EXPECT_EQ(mainWindow().windowTitle(), mainCaption);
}

TEST_F(AboutFromMainWindow, EachLoadSetsTheTextsAfreshFromTheApplicationObject) {
    ASSERT_EQ(pressF1().value_or(Seen{}).texts, kLoaded);
    {
        const ScopedSetting<QString> title(QCoreApplication::applicationName,
                                           QCoreApplication::setApplicationName,
                                           QStringLiteral("T"));
        EXPECT_EQ(pressF1().value_or(Seen{}).texts,
                  (LoadedTexts{QStringLiteral("About T"), QStringLiteral("T"),
                               QStringLiteral("Version 1.0.0")}));
    }
    EXPECT_EQ(pressF1().value_or(Seen{}).texts, kLoaded);
}

// The tests run with no registry file, so the program's own registry is empty, and there is no
// file to say anything about.
TEST_F(AboutFromMainWindow, SystemInfoWithoutTheToolSaysSoAndLeavesTheWindowOpen) {
    const CapturedStandardError captured;
    std::optional<bool> stillOpen;
    pressF1([&](frmAbout& about) {
        click(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")));
        stillOpen = about.isVisible() && textsOf(about) == kLoaded;
    });
    EXPECT_EQ(takeMessages(), QStringList{kUnavailable});
    EXPECT_EQ(stillOpen, true);
    EXPECT_EQ(captured.programLines(), "");
}

// Through the program's own registry: a file that is not there is named once at each press, on
// one line whatever its name holds.
TEST_F(AboutFromMainWindow, SystemInfoWithAMissingRegistryFileNamesItOnceAtEachPress) {
    const TempFolder folder;
    const fs::path missing = folder.path() / "no\nsuch.reg";
    const ScopedEnvironment named("CORVANE_REGISTRY_FILE", missing.c_str());
    const CapturedStandardError captured;
    pressF1([&](frmAbout& about) {
        click(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")));
        click(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")));
    });
    EXPECT_EQ(takeMessages(), (QStringList{kUnavailable, kUnavailable}));
    const std::string line =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString() + ": " +
        (folder.path() / R"(no\nsuch.reg)").string() + ": no such file\n";
    EXPECT_EQ(captured.programLines(), line + line);
}

// A pipe named as the registry file, with no writer, is refused at once instead of waiting for
// one. Should the open wait all the same, a writer that comes after the time allowed ends the
// wait, so that the test fails instead of hanging.
TEST_F(AboutFromMainWindow, SystemInfoWithAPipeAsTheRegistryFileSaysAtOnceItIsUnavailable) {
    constexpr std::chrono::seconds kAllowed{5};
    const TempFolder folder;
    const fs::path pipe = folder.path() / "registry.reg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const ScopedEnvironment named("CORVANE_REGISTRY_FILE", pipe.c_str());
    const LateWriter writer(pipe, kAllowed);

    std::optional<std::chrono::steady_clock::duration> took;
    pressF1([&](frmAbout& about) {
        const auto start = std::chrono::steady_clock::now();
        click(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")));
        took = std::chrono::steady_clock::now() - start;
    });
    EXPECT_EQ(takeMessages(), QStringList{kUnavailable});
    ASSERT_TRUE(took.has_value());
    EXPECT_LT(*took, kAllowed);
}

}  // namespace
