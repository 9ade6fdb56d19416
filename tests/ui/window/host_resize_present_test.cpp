// A maximise and a restore of a shown layered host, as the platform sees them: the new place,
// size and picture go in one UpdateLayeredWindowIndirect while the window still has its old
// rectangle, nothing of ours moves the window before that call, and no blank picture is pushed.
// The display under test may still show the step between a move and a picture; what is checked
// here is what reaches the window system, which no other window can race.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/import_hook.h"
#include "tests/ui/window/compose_fixture.h"

namespace tovik {
namespace {

constexpr COLORREF kColour = RGB(0x33, 0x66, 0x99);
constexpr std::uint32_t kBackground = 0xFF336699;  // kColour as the picture holds it, opaque

struct Push {
  RECT windowBefore = {};  // the window's rectangle when the call came
  bool moves = false;      // a place or size other than that rectangle
  RECT to = {};            // the rectangle the call gives the window
  SIZE image = {};
  std::uint32_t middle = 0;  // the picture's middle pixel
};

struct Move {
  RECT windowBefore = {};
  RECT to = {};
};

// What the library handed to the platform for the watched window while the hooks were on.
struct PlatformLog {
  HWND window = nullptr;
  std::vector<Push> pushes;
  std::vector<Move> moves;  // SetWindowPos / MoveWindow calls that move or size it
};
PlatformLog platformLog;

using PushFunction = BOOL(WINAPI*)(HWND, const UPDATELAYEREDWINDOWINFO*);
using PlaceFunction = BOOL(WINAPI*)(HWND, HWND, int, int, int, int, UINT);
using MoveFunction = BOOL(WINAPI*)(HWND, int, int, int, int, BOOL);
PushFunction originalPush = nullptr;
PlaceFunction originalPlace = nullptr;
MoveFunction originalMove = nullptr;

RECT RectOf(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

BOOL WINAPI RecordPush(HWND window, const UPDATELAYEREDWINDOWINFO* info) {
  if (window == platformLog.window) {
    Push push;
    push.windowBefore = RectOf(window);
    push.to = push.windowBefore;
    if (info->pptDst) {
      OffsetRect(&push.to, info->pptDst->x - push.to.left, info->pptDst->y - push.to.top);
    }
    if (info->psize) {
      push.to.right = push.to.left + info->psize->cx;
      push.to.bottom = push.to.top + info->psize->cy;
    }
    push.moves = !EqualRect(&push.to, &push.windowBefore);
    test::DibView view(info->hdcSrc);
    push.image = {view.width, view.height};
    if (view.Contains(view.width / 2, view.height / 2)) {
      push.middle = view.At(view.width / 2, view.height / 2);
    }
    platformLog.pushes.push_back(push);
  }
  return originalPush(window, info);
}

void RecordMove(HWND window, int x, int y, int cx, int cy, UINT flags) {
  if (window != platformLog.window) return;
  Move move;
  move.windowBefore = RectOf(window);
  move.to = move.windowBefore;
  if (!(flags & SWP_NOMOVE)) OffsetRect(&move.to, x - move.to.left, y - move.to.top);
  if (!(flags & SWP_NOSIZE)) {
    move.to.right = move.to.left + cx;
    move.to.bottom = move.to.top + cy;
  }
  if (!EqualRect(&move.to, &move.windowBefore)) platformLog.moves.push_back(move);
}

BOOL WINAPI RecordPlace(HWND window, HWND after, int x, int y, int cx, int cy, UINT flags) {
  RecordMove(window, x, y, cx, cy, flags);
  return originalPlace(window, after, x, y, cx, cy, flags);
}

BOOL WINAPI RecordMoveWindow(HWND window, int x, int y, int cx, int cy, BOOL repaint) {
  RecordMove(window, x, y, cx, cy, 0);
  return originalMove(window, x, y, cx, cy, repaint);
}

// Records for its lifetime.
class PlatformRecorder {
 public:
  explicit PlatformRecorder(HWND window) {
    platformLog = {};
    platformLog.window = window;
    originalPush = push_.Original<PushFunction>();
    originalPlace = place_.Original<PlaceFunction>();
    originalMove = move_.Original<MoveFunction>();
  }
  ~PlatformRecorder() { platformLog.window = nullptr; }
  bool Installed() const { return push_.Installed() && place_.Installed() && move_.Installed(); }

 private:
  test::ImportHook push_{"user32.dll", "UpdateLayeredWindowIndirect",
                         reinterpret_cast<void*>(&RecordPush)};
  test::ImportHook place_{"user32.dll", "SetWindowPos", reinterpret_cast<void*>(&RecordPlace)};
  test::ImportHook move_{"user32.dll", "MoveWindow", reinterpret_cast<void*>(&RecordMoveWindow)};
};

// What the window was sent or posted so far, handled.
void HandleWaitingMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

class HostResizePresentTest : public test::ComposeFixture {
 protected:
  // One change of size: what reached the platform, judged against the rectangles before and
  // after it.
  void ExpectOneStep(const char* what, const std::function<void()>& change) {
    SCOPED_TRACE(what);
    const RECT before = RectOf(window);
    std::vector<Push> pushes;
    std::vector<Move> moves;
    {
      PlatformRecorder recorder(window);
      ASSERT_TRUE(recorder.Installed());
      change();
      pushes = platformLog.pushes;
      moves = platformLog.moves;
    }
    const RECT after = RectOf(window);
    ASSERT_FALSE(EqualRect(&before, &after)) << "the window kept its rectangle";
    ASSERT_TRUE(before.left != after.left || before.top != after.top)
        << "the window kept its place";

    int moving = 0;
    for (size_t i = 0; i < pushes.size(); ++i) {
      const Push& p = pushes[i];
      SCOPED_TRACE(testing::Message() << "push " << i << " of " << pushes.size() << " to "
                                      << Describe(p.to) << " with the window at "
                                      << Describe(p.windowBefore));
      // Every picture pushed is the window's own, never a cleared one.
      EXPECT_EQ(p.middle, kBackground);
      if (!p.moves) {
        EXPECT_TRUE(EqualRect(&p.windowBefore, moving ? &after : &before));
        continue;
      }
      ++moving;
      // The one push that moves: from the old rectangle straight to the new one, with a
      // picture made at the new size.
      EXPECT_TRUE(EqualRect(&p.windowBefore, &before));
      EXPECT_TRUE(EqualRect(&p.to, &after));
      EXPECT_EQ(p.image.cx, after.right - after.left);
      EXPECT_EQ(p.image.cy, after.bottom - after.top);
    }
    EXPECT_EQ(moving, 1) << "pushes that move the window";
    for (const Move& m : moves) {
      ADD_FAILURE() << "the library moved the window itself from " << Describe(m.windowBefore)
                    << " to " << Describe(m.to);
    }
  }

  HWND window = nullptr;
};

TEST_F(HostResizePresentTest, AMaximiseAndARestorePushPlaceSizeAndPictureInOneCall) {
  HostWindow& host = MakeHost({.left = 150,
                               .top = 120,
                               .width = 320,
                               .height = 200,
                               .visible = 1,
                               .look = {.backgroundColor = static_cast<std::int32_t>(kColour)},
                               .layered = 1,
                               .showCaption = 0,
                               .style = WS_POPUP | WS_VISIBLE | WS_MAXIMIZEBOX});
  window = host.State().binding.hwnd;
  ASSERT_NE(window, nullptr);
  host.OnPaint(window, nullptr);  // the first picture: the window counts as shown from here
  ASSERT_TRUE(IsWindowVisible(window));
  HandleWaitingMessages();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    // The paints the change posts are handled inside it: they push too.
    ExpectOneStep("maximise", [&] {
      host.Maximize();
      HandleWaitingMessages();
    });
    ASSERT_TRUE(IsZoomed(window));
    ExpectOneStep("restore", [&] {
      host.Restore();
      HandleWaitingMessages();
    });
    ASSERT_FALSE(IsZoomed(window));
  }
}

}  // namespace
}  // namespace tovik
