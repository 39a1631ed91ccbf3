#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "MyFunc.h"
#include "TerminalDialog.h"
#include "TerminalScript.h"
#include "TerminalText.h"
#include "TerminalUi.h"

namespace {

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// One line per line of text, each quoted, as texts may carry file names and
// the system's words. A failed write (nobody reads) changes nothing.
void PrintLine(FILE* f, std::u16string_view text) {
  std::string bytes;
  for (size_t start = 0;;) {
    const size_t end = std::min(text.find(u'\n', start), text.size());
    bytes += TerminalText(text.substr(start, end - start)) + "\n";
    if (end == text.size()) break;
    start = end + 1;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fflush(f);
}

// ---- Scripted ---------------------------------------------------------------

class ScriptedDialog final : public TerminalDialog {
 public:
  void SetTextKindItems(const std::vector<std::u16string>&) override { state_.ComboBox3 = -1; }
  void SetControls(const ControlState& state) override { state_ = state; }
  ControlState GetControls() const override { return state_; }
  void SetPosition(int32_t left, int32_t top) override {
    left_ = left;
    top_ = top;
  }
  void GetPosition(int32_t& left, int32_t& top) const override {
    left = left_;
    top = top_;
  }
  void SetStatus(const std::u16string& text) override {
    if (!text.empty()) PrintLine(stdout, text);
  }
  void ShowMessage(const std::u16string& text, MessageKind kind) override {
    // A check's prompt during OK is the script's mistake; Run reports it.
    if (kind == MessageKind::Plain && pressingOk_) {
      refusal_ = text;
      return;
    }
    PrintLine(kind == MessageKind::Error ? stderr : stdout, text);
  }
  void FocusControl(ControlId) override {}
  void EndRun() override { ended_ = true; }
  bool ScriptFailed() const override { return failed_; }

  void Run(DialogEvents& events) override {
    events.FormShow();
    std::string line;
    bool first = true;
    while (!ended_ && std::getline(std::cin, line)) {
      // A script saved with a byte-order mark reads as one without.
      if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
      first = false;
      std::u16string error;
      const ScriptAction action = RunScriptCommand(line, state_, events, error);
      if (error.empty() && action == ScriptAction::Ok) PressOk(events, error);
      if (!error.empty()) {
        // Automation must not go on with a setting it did not ask for.
        PrintLine(stderr, u"kz47: " + error);
        failed_ = true;
        events.Button2Click();
        break;
      }
      if (action == ScriptAction::Cancel) events.Button2Click();
    }
    // The end of the script closes the window as its close box would.
    if (!ended_) events.Close();
  }

 private:
  // OK as the script asked; when a check refuses it, error says why.
  void PressOk(DialogEvents& events, std::u16string& error) {
    refusal_.clear();
    pressingOk_ = true;
    events.Button1Click();
    pressingOk_ = false;
    if (!ended_) error = refusal_.empty() ? std::u16string(u"OK was refused") : refusal_;
  }

  ControlState state_;
  int32_t left_ = 0;
  int32_t top_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  bool pressingOk_ = false;
  std::u16string refusal_;
};

// ---- Interactive -----------------------------------------------------------

// The terminal's settings before raw mode, restored on every way out.
termios g_saved;
volatile sig_atomic_t g_rawActive = 0;
volatile sig_atomic_t g_resized = 0;

// Besides the screen, the terminal is asked to bracket pasted text, so that
// a paste is never taken for keys.
constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?2004h";
constexpr char kLeaveScreen[] = "\x1b[?2004l\x1b[?7h\x1b[?25h\x1b[?1049l";

void RestoreTerminal() {
  if (!g_rawActive) return;
  g_rawActive = 0;
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
  WriteAll(STDOUT_FILENO, kLeaveScreen);
}

void OnFatalSignal(int sig) {
  RestoreTerminal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void OnResize(int) { g_resized = 1; }

class InteractiveDialog final : public TerminalDialog {
 public:
  explicit InteractiveDialog(const DialogMode& mode) {
    ui_.SetCaption(AppCaptionFor(mode.directionArg));
    ui_.SetMode(mode);
  }
  ~InteractiveDialog() override { RestoreTerminal(); }

  void SetTextKindItems(const std::vector<std::u16string>& items) override {
    ui_.SetTextKindItems(items);
  }
  void SetControls(const ControlState& state) override { ui_.SetControls(state); }
  ControlState GetControls() const override { return ui_.Controls(); }
  void SetPosition(int32_t left, int32_t top) override {
    left_ = left;
    top_ = top;
  }
  void GetPosition(int32_t& left, int32_t& top) const override {
    left = left_;
    top = top_;
  }
  void SetStatus(const std::u16string& text) override {
    ui_.SetStatus(text);
    if (!text.empty()) transcript_.push_back(text);
    Draw();
  }
  void ShowMessage(const std::u16string& text, MessageKind kind) override {
    if (kind == MessageKind::Question) transcript_.push_back(text);
    if (kind == MessageKind::Error) errors_.push_back(text);
    ui_.ShowMessage(text, kind);
    WriteAll(STDOUT_FILENO, "\a");
    Draw();
    while (ui_.MessageShown()) {
      Key key;
      if (!ReadKey(key)) break;
      if (key.code == KeyCode::CtrlL) {
        Draw();
        continue;
      }
      ui_.HandleKey(key);
    }
    Draw();
  }
  void FocusControl(ControlId id) override {
    ui_.Focus(id);
    Draw();
  }
  void EndRun() override { ended_ = true; }
  bool ScriptFailed() const override { return false; }

  void Run(DialogEvents& events) override {
    EnterRawMode();
    events.FormShow();
    if (!ended_) {
      pointsLine_ = events.PointsLine(ui_.Controls());
      ui_.SetPointsLine(pointsLine_);
    }
    Draw();
    while (!ended_) {
      Key key;
      if (!ReadKey(key)) {
        // The terminal went away: close as the close box does.
        events.Close();
        break;
      }
      const UiAction action = ui_.HandleKey(key);
      if (ui_.TakeBell()) WriteAll(STDOUT_FILENO, "\a");
      switch (action) {
        case UiAction::Ok: events.Button1Click(); break;
        case UiAction::Cancel: events.Button2Click(); break;
        case UiAction::Close: events.Close(); break;
        case UiAction::None: break;
      }
      if (ended_) break;
      // The key shows at once; the line follows when its count is done.
      Draw();
      if (!ended_) ShowPointsLine(events);
    }
    RestoreTerminal();
    // What the run did stays readable after the full screen has gone.
    for (const std::u16string& line : transcript_) PrintLine(stdout, line);
    for (const std::u16string& line : errors_) PrintLine(stderr, line);
  }

 private:
  void EnterRawMode() {
    if (::tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
    termios raw = g_saved;
    raw.c_iflag &= static_cast<tcflag_t>(~(BRKINT | ICRNL | INPCK | ISTRIP | IXON));
    raw.c_cflag |= CS8;
    raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON | IEXTEN | ISIG));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g_rawActive = 1;
    std::atexit(RestoreTerminal);
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) ::signal(sig, OnFatalSignal);
    struct sigaction sa {};
    sa.sa_handler = OnResize;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a resize interrupts poll so the screen is redrawn
    ::sigaction(SIGWINCH, &sa, nullptr);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    WriteAll(STDOUT_FILENO, kEnterScreen);
  }

  void ShowPointsLine(DialogEvents& events) {
    std::u16string line = events.PointsLine(ui_.Controls());
    if (line == pointsLine_) return;
    pointsLine_ = line;
    ui_.SetPointsLine(std::move(line));
    Draw();
  }

  void Draw() {
    if (!g_rawActive) return;
    int width = 80;
    int height = 24;
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
      width = ws.ws_col;
      height = ws.ws_row;
    }
    const TerminalUi::Screen screen = ui_.Render(width, height);
    std::string out = "\x1b[?25l\x1b[H";
    for (size_t i = 0; i < screen.lines.size() && i < static_cast<size_t>(height); ++i) {
      if (i > 0) out += "\r\n";
      out += screen.lines[i];
      out += "\x1b[0m\x1b[K";
    }
    out += "\x1b[J";
    if (screen.cursorRow >= 0) {
      out += "\x1b[" + std::to_string(screen.cursorRow + 1) + ";" +
             std::to_string(screen.cursorCol + 1) + "H\x1b[?25h";
    }
    WriteAll(STDOUT_FILENO, out);
  }

  // Waits up to timeoutMs (-1: no limit) for input; redraws after a resize.
  bool WaitInput(int timeoutMs) {
    for (;;) {
      pollfd p{STDIN_FILENO, POLLIN, 0};
      const int r = ::poll(&p, 1, timeoutMs);
      if (r < 0 && errno == EINTR) {
        if (g_resized) {
          g_resized = 0;
          Draw();
        }
        continue;
      }
      return r > 0;
    }
  }

  // False at the end of input.
  bool ReadKey(Key& key) {
    for (;;) {
      if (!pending_.empty()) {
        size_t used = DecodeKey(pending_, false, key);
        // A lone Esc may be the start of a sequence: wait briefly for the rest.
        if (used == 0 && !WaitInput(50)) used = DecodeKey(pending_, true, key);
        if (used > 0) {
          pending_.erase(0, used);
          return true;
        }
      } else {
        WaitInput(-1);
      }
      char buf[256];
      const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n == 0) return false;
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return false;
      }
      pending_.append(buf, static_cast<size_t>(n));
    }
  }

  TerminalUi ui_;
  std::u16string pointsLine_;
  int32_t left_ = 0;
  int32_t top_ = 0;
  bool ended_ = false;
  std::string pending_;
  std::vector<std::u16string> transcript_;
  std::vector<std::u16string> errors_;
};

}  // namespace

std::unique_ptr<TerminalDialog> MakeTerminalDialog(DialogMode mode) {
  if (::isatty(STDIN_FILENO)) return std::make_unique<InteractiveDialog>(mode);
  return std::make_unique<ScriptedDialog>();
}
