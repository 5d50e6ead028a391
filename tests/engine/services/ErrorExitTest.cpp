/*
 * Runs each fatal-error call in a child process and compares its exit code, 255, and its whole
 * standard error with the expected text. Message boxes and exit callbacks are replaced by
 * functions that write to descriptor 2, so one stream shows both what was output and in which
 * order. Whatever the child sets in App, in the environment or as call-stack walker ends with it,
 * so the tests restore nothing.
 */
#include "services/ErrorExit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "application/Application.h"
#include "services/Language.h"
#include "application/SystemMessageBox.h"
#include "base/Variant.h"
#include "string/OsText.h"
#include "string/Str.h"
#include "support/ExactText.h"

using namespace XN;
using testing::ExitedWithCode;

namespace {
// A box that shows itself on standard error as "[title] text".
Int BoxOnStderr(CChar *title, CChar *text, Bool) {
  WriteToFd(2, u"[");
  WriteToFd(2, title);
  WriteToFd(2, u"] ");
  WriteToFd(2, text);
  WriteToFd(2, u"\n");
  return 1;
}
// In the child: a display to show boxes on, and the box above.
void WithBox() {
  // The child inherits the environment of the test run, so all three variables are put into a
  // known state; otherwise the result would depend on where the tests run.
  setenv("DISPLAY", ":0", 1);
  unsetenv("XN_NO_MESSAGEBOX");
  unsetenv("SDL_VIDEODRIVER");
  SetSystemMessageBox(BoxOnStderr);
}
// The box function stays installed on purpose: a box shown without a display would add a "[title]
// text" line and break the exact match.
void WithoutDisplay() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  SetSystemMessageBox(BoxOnStderr);
}

// EXPECT_EXIT accepts a match anywhere in the output, so the two anchors are what makes extra text
// before or after fail.
std::string Exactly(const std::string &text) { return "^" + XNTest::ExactText(text) + "$"; }

void CallbackOnStderr(CChar *text) {
  WriteToFd(2, u"callback: ");
  WriteToFd(2, text);
  WriteToFd(2, u"\n");
}
// It is still installed as the callback when it raises the second error, so this would recurse if
// the error code called it again.
void CallbackRaisingAnotherError(CChar *text) {
  CallbackOnStderr(text);
  ErrorExit(u"inner");
}

// The last frame has no line feed, yet the expected outputs end with one: the error code adds it.
Bool TwoFrames(Str &stack) {
  stack = u"frame 1\nframe 2";
  return true;
}
// Fills the text and still returns false, which shows that the result decides and not the content
// of the string.
Bool NoStack(Str &stack) {
  stack = u"never shown";
  return false;
}
}  // namespace

TEST(ErrorExitDeathTest, TextAndTitleInTheApplicationsLanguage) {
  struct Case {
    Int language;
    const char *shown;
  } cases[] = {
      {LANG_POLISH, "Nie można utworzyć DirectInput\n[Błąd] Nie można utworzyć DirectInput\n"},
      {LANG_ENGLISH, "Can't create DirectInput\n[Error] Can't create DirectInput\n"},
      {LANG_RUSSIAN, "Can't create DirectInput\n[Ошибка] Can't create DirectInput\n"},
  };
  // The message comes first as a plain line and then in the box. For Russian the two differ: the
  // title is translated, but LanguageText is given only a Polish text here and falls back to the
  // English one.
  for (const Case &c : cases)
    EXPECT_EXIT(
        {
          WithBox();
          App.language = c.language;
          ErrorExit(LanguageText(u"Can't create DirectInput", LANG_POLISH, u"Nie można utworzyć DirectInput"));
        },
        ExitedWithCode(255), Exactly(c.shown));
}

TEST(ErrorExitDeathTest, NoBoxWithoutADisplay) {
  EXPECT_EXIT(
      {
        WithoutDisplay();
        ErrorExit(u"Can't create window");
      },
      ExitedWithCode(255), Exactly("Can't create window\n"));
}

TEST(ErrorExitDeathTest, ThePlaceOfTheCheckFollowsTheMessage) {
  SourcePlace at = XN_AT("engine/cache/Cache");
  EXPECT_EXIT(ErrorExitAt("Invalid element index", at), ExitedWithCode(255),
              Exactly("Invalid element index\nFile: \"engine/cache/Cache\"\nLine: " + std::to_string(at.line) + "\n"));
  // Counts the lines back to the XN_AT above, so adding or removing a line between the two breaks
  // this check.
  EXPECT_EQ(at.line, __LINE__ - 3);
}

TEST(ErrorExitDeathTest, EmptyTextStillEndsTheProcess) {
  // "^$" matches only empty output, so this also shows that an empty text brings up no box
  // although one could be shown.
  EXPECT_EXIT(
      {
        WithBox();
        ErrorExit(u"");
      },
      ExitedWithCode(255), "^$");
  EXPECT_EXIT(ErrorExit(Str()), ExitedWithCode(255), "^$");
  EXPECT_EXIT(ErrorExitNow(nullptr), ExitedWithCode(255), "^$");
}

TEST(ErrorExitDeathTest, TheExitCallbackSeesTheTextFirst) {
  EXPECT_EXIT(
      {
        App.exit_callback = CallbackOnStderr;
        ErrorExit(u"boom");
      },
      ExitedWithCode(255), Exactly("callback: boom\nboom\n"));
}

TEST(ErrorExitDeathTest, AFatalErrorInsideTheCallbackDoesNotCallItAgain) {
  // "outer" is printed by the callback alone: the inner error ends the process before the outer
  // one gets to write its own line.
  EXPECT_EXIT(
      {
        App.exit_callback = CallbackRaisingAnotherError;
        ErrorExit(u"outer");
      },
      ExitedWithCode(255), Exactly("callback: outer\ninner\n"));
}

TEST(ErrorExitDeathTest, FromAnotherThread) {
  EXPECT_EXIT(std::thread([] { ErrorExit(u"from a thread"); }).join(), ExitedWithCode(255),
              Exactly("from a thread\n"));
}

TEST(ErrorExitVariants, FlagBitsOfEachProgram) {
  // Each editor bit is half the other program's, so one number can mean two things: 0x800000 is
  // the call stack in the editor and the breakpoint elsewhere. Flags therefore have to be built
  // with AppFlagBit.
  EXPECT_EQ(AppFlagBit(APP_MEMORY_LEAKS), EditorBuild() ? 0x800u : 0x1000u);
  EXPECT_EQ(AppFlagBit(APP_BREAKPOINT_ON_ERROR), EditorBuild() ? 0x400000u : 0x800000u);
  EXPECT_EQ(AppFlagBit(APP_CALLSTACK_ON_ERROR), EditorBuild() ? 0x800000u : 0x1000000u);
}

TEST(ErrorExitVariants, CallStackBelowTheText) {
  auto with_stack = [](CChar *text) {
    App.flag = AppFlagBit(APP_CALLSTACK_ON_ERROR);
    SetCallStackWalker(TwoFrames);
    ErrorExit(text);
  };
  // "boom" and "boom\n" give the same output, as a line feed is added only where the text lacks
  // one, and an empty text leaves no blank line above the heading.
  EXPECT_EXIT(with_stack(u"boom"), ExitedWithCode(255), Exactly("boom\nCurrent Call Stack:\nframe 1\nframe 2\n"));
  EXPECT_EXIT(with_stack(u"boom\n"), ExitedWithCode(255), Exactly("boom\nCurrent Call Stack:\nframe 1\nframe 2\n"));
  EXPECT_EXIT(with_stack(u""), ExitedWithCode(255), Exactly("Current Call Stack:\nframe 1\nframe 2\n"));
}

TEST(ErrorExitVariants, TheCallStackOfTheFailingThread) {
  // The walker installed at start-up.
  EXPECT_EXIT(
      {
        App.flag = AppFlagBit(APP_CALLSTACK_ON_ERROR);
        ErrorExit(u"boom");
      },
      ExitedWithCode(255), "^boom\nCurrent Call Stack:\n(.+\n){2,}$");
}

TEST(ErrorExitVariants, TextUnchangedWithoutAStack) {
  EXPECT_EXIT(
      {
        App.flag = AppFlagBit(APP_CALLSTACK_ON_ERROR);
        SetCallStackWalker(NoStack);
        ErrorExit(u"boom");
      },
      ExitedWithCode(255), Exactly("boom\n"));
  EXPECT_EXIT(
      {
        App.flag = AppFlagBit(APP_CALLSTACK_ON_ERROR);
        SetCallStackWalker(nullptr);
        ErrorExit(u"boom");
      },
      ExitedWithCode(255), Exactly("boom\n"));
  // The other program's call-stack bit means something else (or nothing) here.
  EXPECT_EXIT(
      {
        App.flag = EditorBuild() ? 0x1000000 : 0x800000;
        SetCallStackWalker(TwoFrames);
        ErrorExit(u"boom");
      },
      ExitedWithCode(255), Exactly("boom\n"));
}

TEST(ErrorExitVariants, BreakpointFlagWithoutADebuggerStillExits) {
  EXPECT_EXIT(
      {
        App.flag = AppFlagBit(APP_BREAKPOINT_ON_ERROR);
        ErrorExit(u"boom");
      },
      ExitedWithCode(255), Exactly("boom\n"));
}
