// The forms run time on a plain window: what a handler leaves untrapped, and the message box that
// reports it.
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

#include "guitest.h"
#include "runtime/forms.h"
#include "tests/casename.h"

namespace {

struct Untrapped {
    const char* name;
    std::function<void()> handler;
    const char* message;
};

void PrintTo(const Untrapped& c, std::ostream* os) { *os << c.name; }

class HandlerError : public GuiTest, public testing::WithParamInterface<Untrapped> {};

// Nothing a handler throws may reach the event loop, whatever its type.
TEST_P(HandlerError, IsShownOverTheWindowWhichStaysUsable) {
    QWidget window;
    window.show();
    forms::run(&window, GetParam().handler);
    EXPECT_EQ(takeMessages(), QStringList{QString::fromLatin1(GetParam().message)});
    EXPECT_TRUE(window.isVisible());
}

struct Foreign {};

INSTANTIATE_TEST_SUITE_P(
    Kinds, HandlerError,
    testing::Values(
        Untrapped{"RunTimeError", [] { throw forms::Error("The time is not a number."); },
                  "The time is not a number."},
        Untrapped{"StandardException", [] { throw std::logic_error("broken"); },
                  "An unexpected error occurred: broken"},
        Untrapped{"AnyOtherType", [] { throw Foreign{}; }, "An unexpected error occurred."}),
    CaseName{});

// A window destroyed while its message box is up takes the box with it, and the call that showed
// the box returns without touching it again.
TEST(MessageBoxLifetime, EndsWithAWindowDestroyedUnderIt) {
    auto window = std::make_unique<QWidget>();
    window->show();
    const QPointer<QWidget> watchedWindow = window.get();

    const DestroyUnderModal<QMessageBox, QWidget> destroyer(window);
    forms::msgBox(QStringLiteral("Going"), window.get());

    ASSERT_TRUE(watchedWindow.isNull()) << "the box was never seen";
    EXPECT_EQ(destroyer.dialog(), nullptr);
}

}  // namespace
